#!/bin/sh
# Runs the desktop entry's Exec line as the menu would, with a fake HOME and golf replaced by a
# stand-in that notes where it was started: the club's folder is Golf in the documents folder
# (made empty when missing, the one user-dirs.dirs names where xdg-user-dir is there), an
# existing club is opened as it is, and a golf that ends with a refusal, or a folder that cannot
# be made, leaves a message and the exit status; without a HOME nothing is made.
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
  # One that names the home folder itself, with a slash after it, means ~/Documents.
  home=$scratch/slash
  mkdir -p "$home/.config"
  echo 'XDG_DOCUMENTS_DIR="$HOME/"' > "$home/.config/user-dirs.dirs"
  launch "$home" || fail "the launcher failed with a documents folder of \$HOME/"
  [ "$(started "$home" | head -n 1)" = "$home/Documents/Golf" ] ||
    fail "XDG_DOCUMENTS_DIR=\$HOME/ put the club in $(started "$home" | head -n 1)"
fi

# No HOME: said, nothing made, golf not started.
for unset_home in "" "HOME="; do
  status=0
  env -i $unset_home PATH=/usr/bin:/bin sh -c "$exec_line" > "$scratch/out" 2>&1 < /dev/null ||
    status=$?
  [ $status = 1 ] || fail "exit status $status without a HOME ($unset_home)"
  grep -q "golf: no home folder (HOME is not set to one), so no club's folder to open" \
    "$scratch/out" || fail "without a HOME the launcher said: $(cat "$scratch/out")"
  grep -q 'exit status' "$scratch/out" && fail "without a HOME: $(cat "$scratch/out")"
done

# golf refused (status 1): its status, and a message that the window waits for Enter.
home=$scratch/new
status=0
launch "$home" 1 || status=$?
[ $status = 1 ] || fail "exit status $status after golf's 1"
grep -q 'golf ended with exit status 1. Press Enter to close this window.' "$scratch/out" ||
  fail "after a refusal the launcher said: $(cat "$scratch/out")"
# golf's refusals say "this folder" ("in use by another copy of golf"): the launcher names it.
grep -qF "The club's folder was $home/Documents/Golf." "$scratch/out" ||
  fail "after a refusal the folder is not named: $(cat "$scratch/out")"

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
grep -q 'golf ended' "$scratch/out" && fail "golf never started, yet: $(cat "$scratch/out")"
grep -q 'Press Enter to close this window.' "$scratch/out" ||
  fail "an impossible folder does not wait: $(cat "$scratch/out")"
echo "the desktop entry opens the club in the documents folder"
