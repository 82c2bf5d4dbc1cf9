#!/bin/sh
# Installs the build into scratch folders, once under a prefix and once with DESTDIR in front of
# it, and checks that exactly the expected files land where GNUInstallDirs puts them and that the
# installed programs run.
#   install_test.sh BUILD BINDIR MANDIR DOCDIR VERSION
set -eu
build=$1 bindir=$2 mandir=$3 docdir=$4 version=$5

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=$(printf '%s\n' \
  "$bindir/golf" "$bindir/golf-export" "$bindir/golf-import" \
  "$mandir/man1/golf.1" "$mandir/man1/golf-export.1" "$mandir/man1/golf-import.1" \
  "$docdir/README.md" "$docdir/sample/club.txt" "$docdir/sample/GOLF.DAT" | sort)

check_tree() {  # root: the folder the prefix stands for
  root=$1
  found=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
  [ "$found" = "$expected" ] || fail "installed files under $root:
$found
expected:
$expected"
  [ -x "$root/$bindir/golf" ] && [ -x "$root/$bindir/golf-export" ] || fail "programs not executable"
  out=$("$root/$bindir/golf" --version) || fail "installed golf --version failed"
  [ "$out" = "golf $version" ] || fail "golf --version said: $out"
  out=$("$root/$bindir/golf-export" --version) || fail "installed golf-export --version failed"
  [ "$out" = "golf-export $version" ] || fail "golf-export --version said: $out"
  # The sample club is a sound data file.
  "$root/$bindir/golf-export" --check "$root/$docdir/sample/GOLF.DAT" > "$scratch/check" ||
    fail "sample club: $(cat "$scratch/check")"
}

cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/log" || { cat "$scratch/log"; fail "install"; }
check_tree "$scratch/prefix"

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/golf > "$scratch/log" ||
  { cat "$scratch/log"; fail "install with DESTDIR"; }
[ -z "$(ls -A "$scratch/dest" | grep -v '^opt$')" ] || fail "DESTDIR holds more than opt/"
check_tree "$scratch/dest/opt/golf"
echo "installed files in place"
