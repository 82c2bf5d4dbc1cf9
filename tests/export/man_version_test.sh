#!/bin/sh
# golf-export(1) names in its .TH line the version that CMake's project() sets.
#   man_version_test.sh PAGE VERSION
set -eu
th=$(grep -m1 '^\.TH ' "$1")
case "$th" in
  *"\"golf $2\""*) exit 0 ;;
esac
echo "FAIL: $1 has $th; the version is $2 (write \"golf $2\" as the .TH source)" >&2
exit 1
