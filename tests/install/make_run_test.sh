#!/bin/sh
# `make run` must build every program installed, not only golf, so that golf-export and
# golf-import are there to try beside it: the targets its build step names, read from what
# `make -n run` would do on a build folder not made yet, as after a fresh clone.
#   make_run_test.sh SOURCE PROGRAM...
set -eu
source=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
make -n -s -C "$source" run BUILD="$scratch/build" > "$scratch/plan" 2>&1 ||
  { cat "$scratch/plan"; echo "FAIL: make -n run"; exit 1; }
built=$(sed -n "s|^cmake --build $scratch/build --target ||p" "$scratch/plan")
[ -n "$built" ] || { cat "$scratch/plan"; echo "FAIL: make run builds nothing in $scratch/build"; exit 1; }
for program in "$@"; do
  case " $built " in
    *" $program "*) ;;
    *) echo "FAIL: make run builds $built, not $program"; exit 1 ;;
  esac
done
echo "make run builds $built"
