#!/bin/sh
# Builds the Debian package from the build, checks its fields and files, lets lintian judge it
# (no error and no warning; with --release, the Release build `make package` makes, not even an
# informational or pedantic remark, the hardening checks among them), unpacks it into a scratch
# root with dpkg -x and runs the programs from there; the desktop entry and the AppStream
# metainfo must pass desktop-file-validate and appstreamcli without a word, the metainfo with the
# entry and icon it names beside it. --out DIR: the checked package goes there.
# Skipped (77) where the Debian package tools are missing.
#   package_test.sh BUILD [--release] [--out DIR]
set -eu
build=$(cd "$1" && pwd)
shift
release=0 out=
while [ $# -gt 0 ]; do
  case "$1" in
    --release) release=1 ;;
    --out) out=$2; shift ;;
    *) echo "package_test.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null ||
    { echo "SKIP: $tool missing (scripts/install-deps package installs it)"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
maintainer=$(cached GOLF_MAINTAINER)

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/log" 2>&1 ||
  { cat "$scratch/log"; fail "cpack"; }
set -- "$scratch"/out/golf_"$version"_*.deb
[ -f "$1" ] || fail "no golf_${version}_*.deb in $(ls "$scratch/out")"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libncursesw*) ;; *) fail "the dependencies miss ncursesw: $depends" ;; esac
case "$depends" in *libacl1*) ;; *) fail "the dependencies miss libacl1: $depends" ;; esac
# The long description: two paragraphs of whole sentences, none shown as a verbatim line.
description=$(dpkg-deb -f "$deb" Description)
[ "$(echo "$description" | grep -c '^ \.$')" = 1 ] && ! echo "$description" | grep -q '^  ' &&
  echo "$description" | tail -n 1 | grep -q '\.$' || fail "the description's lines:
$description"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
  fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer), not GOLF_MAINTAINER $maintainer"

# Exactly these files, in the places policy names.
doc=usr/share/doc/golf
expected=$(printf '%s\n' usr/bin/golf usr/bin/golf-export usr/bin/golf-import \
  usr/share/man/man1/golf.1.gz usr/share/man/man1/golf-export.1.gz usr/share/man/man1/golf-import.1.gz \
  usr/share/man/man5/golf.5.gz \
  $doc/README.md.gz $doc/changelog.gz $doc/copyright $doc/examples/GOLF.DAT $doc/examples/club.txt \
  $doc/import.md.gz $doc/scores.md.gz $doc/board.md.gz \
  usr/share/bash-completion/completions/golf usr/share/bash-completion/completions/golf-export \
  usr/share/bash-completion/completions/golf-import usr/share/applications/golf.desktop \
  usr/share/icons/hicolor/scalable/apps/golf.svg usr/share/metainfo/org.example.golf.metainfo.xml \
  usr/libexec/golf/golf-desktop usr/share/lintian/overrides/golf | sort)
found=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
[ "$found" = "$expected" ] || fail "files in the package:
$found
expected:
$expected"

# lintian says "running with root privileges is not recommended" when run as root: not a tag.
if [ $release = 1 ]; then
  lintian -I --pedantic "$deb" > "$scratch/lintian" 2>&1 || true
else
  lintian "$deb" > "$scratch/lintian" 2>&1 || true
fi
tags=$(grep -v '^running with root privileges' "$scratch/lintian" || true)
[ -z "$tags" ] || fail "lintian:
$tags"

dpkg -x "$deb" "$scratch/root"
first=$(gzip -dc "$scratch/root/$doc/changelog.gz" | head -n 1)
[ "$first" = "golf ($version) unstable; urgency=medium" ] || fail "changelog begins: $first"
gzip -dc "$scratch/root/$doc/changelog.gz" | grep -q "^ -- $maintainer  " ||
  fail "the changelog is not signed by $maintainer"
grep -q '^License: none$' "$scratch/root/$doc/copyright" || fail "copyright names a licence"
for program in golf golf-export golf-import; do
  said=$("$scratch/root/usr/bin/$program" --version) || fail "$program --version from the package failed"
  [ "$(echo "$said" | head -n 1)" = "$program $version" ] || fail "$program --version said: $said"
done
"$scratch/root/usr/bin/golf-export" --check "$scratch/root/$doc/examples/GOLF.DAT" > /dev/null ||
  fail "the sample club in the package is not sound"

entry=$scratch/root/usr/share/applications/golf.desktop
verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $verdict"
[ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
grep -qx 'Exec=/usr/libexec/golf/golf-desktop' "$entry" || fail "golf.desktop: $(grep Exec "$entry")"
grep -q '^  "/usr/bin/golf"$' "$scratch/root/usr/libexec/golf/golf-desktop" ||
  fail "the launcher does not start /usr/bin/golf"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$scratch/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon.svg"
success='✔ Validation was successful.'
for check in "validate --no-net --pedantic $scratch/root/usr/share/metainfo/org.example.golf.metainfo.xml" \
             "validate-tree --no-net --pedantic $scratch/root"; do
  verdict=$(appstreamcli $check 2>&1) || fail "appstreamcli $check: $verdict"
  [ "$verdict" = "$success" ] || fail "appstreamcli $check: $verdict"
done

if [ -n "$out" ]; then cp "$deb" "$out/"; fi
echo "$deb: lintian clean$([ $release = 1 ] && echo ', to the pedantic level'); $(echo "$said" | head -n 1)"
