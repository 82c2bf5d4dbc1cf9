#!/bin/sh
# Runs the desktop entry's Exec line as the menu would, with a fake HOME and golf replaced by a
# stand-in that notes where it was started: the club's folder is Golf in the documents folder
# (made empty when missing, the one user-dirs.dirs names where xdg-user-dir is there), an
# existing club is opened as it is, and a golf that ends with a refusal, or a folder that cannot
# be made, leaves a message and the exit status.
#   desktop_launcher_test.sh BUILD DATADIR
set -eu
build=$1 datadir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > "$scratch/log" || { cat "$scratch/log"; fail "install"; }

exec_line=$(sed -n 's/^Exec=//p' "$prefix/$datadir/applications/golf.desktop")
cat > "$prefix/bin/golf" << 'STUB'
#!/bin/sh
{ pwd; echo "arguments: $#"; ls -A; } > "$HOME/started"
exit "${STUB_STATUS:-0}"
STUB

launch() {  # home [status]: the Exec line under a desktop session's bare environment
  env -i HOME="$1" PATH=/usr/bin:/bin STUB_STATUS="${2:-0}" sh -c "$exec_line" \
    > "$scratch/out" 2>&1 < /dev/null
}
started() { cat "$1/started" 2> /dev/null || echo "(golf not started)"; }

# A new user: the folder is made, empty, and golf starts in it with no arguments, silently.
home=$scratch/new
mkdir "$home"
launch "$home" || fail "the launcher failed: $(cat "$scratch/out")"
[ "$(started "$home")" = "$home/Documents/Golf
arguments: 0" ] || fail "a new user's golf: $(started "$home")"
[ ! -s "$scratch/out" ] || fail "the launcher said: $(cat "$scratch/out")"

# A club already there is opened as it is.
echo records > "$home/Documents/Golf/GOLF.DAT"
launch "$home" || fail "the launcher failed on an existing club"
[ "$(started "$home")" = "$home/Documents/Golf
arguments: 0
GOLF.DAT" ] || fail "an existing club: $(started "$home")"
[ "$(cat "$home/Documents/Golf/GOLF.DAT")" = records ] || fail "the club's GOLF.DAT changed"

# The documents folder the desktop names, in another language.
if command -v xdg-user-dir > /dev/null; then
  home=$scratch/de
  mkdir -p "$home/.config"
  echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' > "$home/.config/user-dirs.dirs"
  launch "$home" || fail "the launcher failed with user-dirs.dirs"
  [ "$(started "$home" | head -n 1)" = "$home/Dokumente/Golf" ] ||
    fail "user-dirs.dirs not followed: $(started "$home")"
fi

# golf refused (status 1): its status, and a message that the window waits for Enter.
home=$scratch/new
status=0
launch "$home" 1 || status=$?
[ $status = 1 ] || fail "exit status $status after golf's 1"
grep -q 'golf ended with exit status 1. Press Enter to close this window.' "$scratch/out" ||
  fail "after a refusal the launcher said: $(cat "$scratch/out")"

# A documents folder that cannot hold the club: said, golf not started.
home=$scratch/blocked
mkdir "$home"
echo not a folder > "$home/Documents"
status=0
launch "$home" || status=$?
[ $status = 1 ] || fail "exit status $status when the folder cannot be made"
grep -q "golf: cannot open the club's folder $home/Documents/Golf" "$scratch/out" ||
  fail "an impossible folder: $(cat "$scratch/out")"
[ ! -e "$home/started" ] || fail "golf started without its folder"
echo "the desktop entry opens the club in the documents folder"
