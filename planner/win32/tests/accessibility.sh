#!/usr/bin/env bash
# Runs lastora_a11ytest.exe: the boxes' test in a German setup, the planted
# DLLs' with Wine preferring DLL files to its own, the rest as usual. Wine takes its language from the Unix locale, which a fresh machine
# may not have made: the German one is made for the run, in the build folder.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
test_program="$1"
locales="${ORV_STATE_DIR:-$(mktemp -d)}/locales"
if [ ! -d "$locales/de_DE.UTF-8" ]; then
  mkdir -p "$locales"
  # Exit status 1 means warnings only; the locale is written all the same.
  localedef -i de_DE -f UTF-8 "$locales/de_DE.UTF-8" || true
  [ -d "$locales/de_DE.UTF-8" ] || { echo "localedef could not make de_DE.UTF-8 (package locales)"; exit 1; }
fi
status=0
LOCPATH="$locales" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
  "$here/../../../tools/wine/run.sh" "$test_program" --gtest_filter='GermanSetup.*' || status=1
# Wine told to prefer DLL files to its own, for the ones planted beside the program.
ORV_DLL_OVERRIDES="msimg32,oleacc=n,b" \
  "$here/../../../tools/wine/run.sh" "$test_program" --gtest_filter='PlantedDlls.*' || status=1
"$here/../../../tools/wine/run.sh" "$test_program" --gtest_filter='-GermanSetup.*:PlantedDlls.*' || status=1
exit $status
