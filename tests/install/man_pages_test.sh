#!/bin/sh
# The man pages render without a warning, as man(1) would show them in a terminal.
#   man_pages_test.sh PAGE...
set -eu
command -v groff > /dev/null || { echo "FAIL: groff missing (scripts/install-deps installs groff-base)" >&2; exit 1; }
status=0
for page in "$@"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || status=1
  if [ -n "$warnings" ]; then
    echo "FAIL: $page:" >&2
    echo "$warnings" >&2
    status=1
  fi
  # Something was rendered, from its NAME section on.
  text=$(groff -man -Tutf8 -P-cbu "$page" 2> /dev/null)
  echo "$text" | grep -q '^NAME' || { echo "FAIL: $page renders no NAME section" >&2; status=1; }
done
exit $status
