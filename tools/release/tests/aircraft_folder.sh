# Sourced by the release's tests: the helpers they share.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Puts a real aircraft file (the sample's where the real ones are not beside
# the repository) into the aircraft folder $1 as its Aircraft.cfg, and names
# the file it copied in $original.
#   place_aircraft_file <aircraft folder> <real aircraft files' folder> <sample aircraft folder>
place_aircraft_file() {
  if [ -d "$2" ]; then
    original="$2/hp52-hampden-fs2004.cfg"
  else
    echo "no real aircraft files beside the repository: the sample aircraft stands in"
    original="$3/Aircraft.cfg"
  fi
  cp "$original" "$1/Aircraft.cfg"
  chmod u+w "$1/Aircraft.cfg"  # the shared copy is read-only
}
