#!/bin/sh
# Builds the Debian package from the build, unpacks it into a scratch root with dpkg -x, and runs
# the programs from there. Skipped (77) where the Debian package tools are missing.
#   package_test.sh BUILD VERSION
set -eu
build=$1 version=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null || { echo "SKIP: $tool missing (scripts/install-deps installs dpkg-dev)"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/log" 2>&1 ||
  { cat "$scratch/log"; fail "cpack"; }
set -- "$scratch"/out/golf_"$version"_*.deb
[ -f "$1" ] || fail "no golf_${version}_*.deb in $(ls "$scratch/out")"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libncursesw*) ;; *) fail "the dependencies miss ncursesw: $depends" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"

dpkg -x "$deb" "$scratch/root"
for file in usr/bin/golf usr/bin/golf-export usr/share/man/man1/golf.1 \
            usr/share/man/man1/golf-export.1 usr/share/doc/golf/README.md \
            usr/share/doc/golf/sample/GOLF.DAT; do
  [ -f "$scratch/root/$file" ] || fail "$file not in the package"
done
out=$("$scratch/root/usr/bin/golf" --version) || fail "golf --version from the package failed"
[ "$out" = "golf $version" ] || fail "golf --version said: $out"
echo "$deb: $out"
