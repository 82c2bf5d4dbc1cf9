#!/bin/sh
# Installs the build into scratch folders, once under a prefix and once with DESTDIR in front of
# it, and checks that exactly the expected files land where GNUInstallDirs puts them, that the
# installed programs run, that a stripped install carries no debug information and no .comment,
# that the desktop entry and its launcher name the prefix installed to, and that uninstalling
# takes away all of it.
#   install_test.sh SOURCE BUILD BINDIR MANDIR DOCDIR DATADIR LIBEXECDIR VERSION
set -eu
source=$1 build=$2 bindir=$3 mandir=$4 docdir=$5 datadir=$6 libexecdir=$7 version=$8

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=$(printf '%s\n' \
  "$bindir/golf" "$bindir/golf-export" "$bindir/golf-import" \
  "$mandir/man1/golf.1.gz" "$mandir/man1/golf-export.1.gz" "$mandir/man1/golf-import.1.gz" \
  "$mandir/man5/golf.5.gz" \
  "$docdir/README.md.gz" "$docdir/changelog.gz" "$docdir/copyright" \
  "$docdir/import.md.gz" "$docdir/scores.md.gz" "$docdir/board.md.gz" \
  "$docdir/examples/club.txt" "$docdir/examples/GOLF.DAT" \
  "$datadir/bash-completion/completions/golf" "$datadir/bash-completion/completions/golf-export" \
  "$datadir/bash-completion/completions/golf-import" "$datadir/applications/golf.desktop" \
  "$datadir/icons/hicolor/scalable/apps/golf.svg" "$datadir/metainfo/org.example.golf.metainfo.xml" \
  "$libexecdir/golf/golf-desktop" | sort)

check_tree() {  # root: the folder the prefix stands for; prefix: the prefix installed to
  root=$1 prefix=$2
  found=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
  [ "$found" = "$expected" ] || fail "installed files under $root:
$found
expected:
$expected"
  [ -x "$root/$bindir/golf" ] && [ -x "$root/$bindir/golf-export" ] || fail "programs not executable"
  for program in golf golf-export; do
    out=$("$root/$bindir/$program" --version) || fail "installed $program --version failed"
    [ "$(echo "$out" | head -n 1)" = "$program $version" ] || fail "$program --version said: $out"
  done
  # The sample club is a sound data file; the man pages and README come out whole.
  "$root/$bindir/golf-export" --check "$root/$docdir/examples/GOLF.DAT" > "$scratch/check" ||
    fail "sample club: $(cat "$scratch/check")"
  gzip -dc "$root/$mandir/man1/golf.1.gz" | cmp -s - "$source/man/golf.1" || fail "golf.1.gz"
  gzip -dc "$root/$mandir/man5/golf.5.gz" | cmp -s - "$source/man/golf.5" || fail "golf.5.gz"
  gzip -dc "$root/$docdir/README.md.gz" | cmp -s - "$source/README.md" || fail "README.md.gz"
  gzip -dc "$root/$docdir/scores.md.gz" | cmp -s - "$source/doc/scores.md" || fail "scores.md.gz"
  # The menu starts the launcher of this prefix, which starts this prefix's golf.
  grep -qx "Exec=$prefix/$libexecdir/golf/golf-desktop" "$root/$datadir/applications/golf.desktop" ||
    fail "golf.desktop: $(grep Exec "$root/$datadir/applications/golf.desktop")"
  grep -q "^  \"$prefix/$bindir/golf\"$" "$root/$libexecdir/golf/golf-desktop" ||
    fail "golf-desktop starts another golf: $(grep bin/ "$root/$libexecdir/golf/golf-desktop")"
  [ "$(readlink "$root/$datadir/bash-completion/completions/golf-import")" = golf ] ||
    fail "the completion of golf-import is not a link to golf's"
}

cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/log" || { cat "$scratch/log"; fail "install"; }
check_tree "$scratch/prefix" "$scratch/prefix"

DESTDIR="$scratch/dest" cmake --install "$build" --prefix /opt/golf > "$scratch/log" ||
  { cat "$scratch/log"; fail "install with DESTDIR"; }
[ -z "$(ls -A "$scratch/dest" | grep -v '^opt$')" ] || fail "DESTDIR holds more than opt/"
check_tree "$scratch/dest/opt/golf" /opt/golf

# Uninstalling with the same prefix and DESTDIR leaves no file and no golf folder, but keeps a
# file of someone else's beside them and the shared folders.
echo other > "$scratch/dest/opt/golf/$bindir/other"
DESTDIR="$scratch/dest" "$source/scripts/uninstall" "$build" /opt/golf > "$scratch/log" ||
  { cat "$scratch/log"; fail "uninstall"; }
left=$(cd "$scratch/dest/opt/golf" && find . \( -type f -o -type l \) | sed 's|^\./||')
[ "$left" = "$bindir/other" ] || fail "uninstall left: $left"
[ ! -e "$scratch/dest/opt/golf/$docdir" ] || fail "uninstall left $docdir"
[ ! -e "$scratch/dest/opt/golf/$libexecdir/golf" ] || fail "uninstall left $libexecdir/golf"
[ -d "$scratch/dest/opt/golf/$mandir/man1" ] || fail "uninstall took the shared $mandir/man1"

# A stripped install: no debug sections and no compilers' names in the programs.
DESTDIR="$scratch/strip" cmake --install "$build" --prefix /usr --strip > "$scratch/log" ||
  { cat "$scratch/log"; fail "install --strip"; }
for program in golf golf-export; do
  sections=$(readelf -S -W "$scratch/strip/usr/$bindir/$program")
  case "$sections" in *" .comment "* | *" .debug_"*) fail "$program keeps .comment or debug" ;; esac
  "$scratch/strip/usr/$bindir/$program" --version > /dev/null || fail "stripped $program fails"
done
echo "installed files in place, uninstalled, stripped"
