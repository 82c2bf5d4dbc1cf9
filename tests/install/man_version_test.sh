#!/bin/sh
# Each man page given carries the version CMake has, in the fourth field of its .TH line
# ("golf 1.0.0"), and the release date in the third.
#   man_version_test.sh VERSION DATE PAGE...
set -eu
version=$1 date=$2
shift 2
status=0
for page in "$@"; do
  th=$(grep -m 1 '^\.TH ' "$page" || true)
  case "$th" in
    *" $date \"golf $version\" "*) ;;
    *) echo "FAIL: $page: $th (wanted $date \"golf $version\")" >&2; status=1 ;;
  esac
done
exit $status
