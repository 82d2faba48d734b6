#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian machine. Safe to run again:
# it only touches apt when something is missing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_cmd cmake || need+=(cmake)
have_cmd ninja || need+=(ninja-build)
have_cmd g++ || need+=(g++)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libgmock-dev || need+=(libgmock-dev)
have_cmd i686-w64-mingw32-g++ || need+=(g++-mingw-w64-i686)
have_cmd i686-w64-mingw32-windres || need+=(binutils-mingw-w64-i686)
{ have_pkg libz-mingw-w64-dev && have_pkg zlib1g-dev; } || need+=(libz-mingw-w64-dev zlib1g-dev)
have_cmd Xvfb || need+=(xvfb)
have_cmd xwd || need+=(x11-apps)
have_cmd xdpyinfo || need+=(x11-utils)
have_pkg wine32:i386 || need+=(wine32:i386)
have_cmd wine || need+=(wine)
# Wine's 64-bit part brings a native wineserver, which serves the 32-bit
# programs too: much faster where those run emulated.
if [ "$(dpkg --print-architecture)" = amd64 ]; then have_pkg wine64 || need+=(wine64); fi
have_pkg fonts-dejavu-core || need+=(fonts-dejavu-core)
have_pkg fonts-wine || need+=(fonts-wine)
# The test prefix's stand-in for the forms' TrueType face (tools/wine/prepare.sh).
have_pkg fonts-dejavu-extra || need+=(fonts-dejavu-extra)
have_pkg locales || need+=(locales)
# The release zip and installer, the manual's check (a validator, a browser to render it)
# and the pictures of the windows.
have_cmd zip || need+=(zip)
have_cmd makensis || need+=(nsis)
have_cmd tidy || need+=(tidy)
have_cmd chromium || need+=(chromium)
have_cmd identify || need+=(imagemagick)
# The native test that kills the saves at every system call.
have_cmd strace || need+=(strace)
# The gates: the formatting check, clang-tidy, and clang with its sanitizer and libFuzzer
# runtimes for the sanitizer build and the fuzz targets.
have_cmd clang-format || need+=(clang-format)
have_cmd clang-tidy || need+=(clang-tidy)
have_cmd clang++ || need+=(clang)
have_pkg libclang-rt-dev || need+=(libclang-rt-dev)

if [ ${#need[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

# Some virtual machines run no 32-bit Linux programs natively; Wine's 32-bit
# part then runs under qemu's user-mode emulator, registered with binfmt_misc.
# It must be qemu 8.1 or later: older ones ignore MAP_FIXED_NOREPLACE, and Wine
# then probes its whole address space 64 KiB at a time, a minute per process.
# Debian 12 has that qemu in its backports.
qemu=/usr/bin/qemu-i386
release=()
binfmt=/proc/sys/fs/binfmt_misc
runs_i386() { [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1; }
emulated() { [ -e "$binfmt/qemu-i386" ] || ! runs_i386; }
qemu_recent() {
  local version
  version="$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null)" || return 1
  [ -x "$qemu" ] && dpkg --compare-versions "$version" ge 1:8.1
}

# The backports suite from wherever this machine gets its Debian packages:
# the URIs (and key) of its own source for the release, in either format.
backports_source() {
  local codename="$1" files=()
  shopt -s nullglob
  files=(/etc/apt/sources.list.d/*.sources)
  awk -v suite="$codename" 'BEGIN { RS = ""; FS = "\n" }
    {
      uris = ""; key = ""; ours = 0
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) uris = substr($i, 6)
        if ($i ~ /^Signed-By:/) key = $i
        if ($i ~ /^Suites:/) { n = split(substr($i, 8), s, " "); for (j = 1; j <= n; j++) if (s[j] == suite) ours = 1 }
      }
      if (ours && !done) {
        printf "Types: deb\nURIs:%s\nSuites: %s-backports\nComponents: main\n", uris, suite
        if (key != "") print key
        done = 1
      }
    }' "${files[@]}" /dev/null | grep . && return
  grep -hE "^deb +(\[[^]]*\] +)?[^ ]+ +$codename +" /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    head -1 | sed -E "s/^deb +((\[[^]]*\] +)?[^ ]+) +$codename +.*/deb \1 $codename-backports main/"
}

if emulated; then
  if ! qemu_recent; then
    candidate="$(apt-cache policy qemu-user | awk '/Candidate:/ {print $2}')"
    if ! dpkg --compare-versions "${candidate:-0}" ge 1:8.1; then
      codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
      source_text="$(backports_source "$codename")"
      [ -n "$source_text" ] || { echo "setup: no Debian source for $codename found to add its backports" >&2; exit 1; }
      case "$source_text" in
        deb\ *) source_file=debian-backports.list ;;
        *) source_file=debian-backports.sources ;;
      esac
      printf '%s\n' "$source_text" | $sudo tee "/etc/apt/sources.list.d/$source_file" >/dev/null
      $sudo apt-get update -qq
      release=(-t "$codename-backports")
    fi
    $sudo apt-get install -y -qq --no-install-recommends "${release[@]}" qemu-user >/dev/null
  fi
  [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ -e "$binfmt/qemu-i386" ] && ! grep -qx "interpreter $qemu" "$binfmt/qemu-i386"; then
    echo -1 | $sudo tee "$binfmt/qemu-i386" >/dev/null
  fi
  if [ ! -e "$binfmt/qemu-i386" ]; then
    printf '%s' ":qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$qemu:F" \
      | $sudo tee "$binfmt/register" >/dev/null
  fi
  runs_i386 || { echo "32-bit programs cannot run on this machine" >&2; exit 1; }
fi

# What the Windows tests will run on, so that a failure can be traced to it.
if emulated; then
  echo "setup: 32-bit programs run under qemu-user $(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || echo '(not installed)')"
else
  echo "setup: 32-bit programs run natively"
fi
echo "setup: $(wine --version 2>/dev/null || echo 'wine not found') ($(dpkg-query -W -f='${Version}' wine32:i386 2>/dev/null || echo '?'))"
