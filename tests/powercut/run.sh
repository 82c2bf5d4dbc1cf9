#!/usr/bin/env bash
# A power cut at every change of an Add, a change of a record, a posting, a roster import and a
# purge, on power_fs.
#   tests/powercut/run.sh BUILD [OPERATION...]   (all when none)
# The operations: add (an Add through golf's screens on the sample club), add-new (the first
# golfer of a new club: golf makes GOLF.DAT), change (a key name changed through Change
# Records: a record rewritten in place under golf's journal), post (golf-import --scores),
# post-again (a second sheet, appended to a POSTED.LOG there already), import (a roster sheet),
# purge (golf's purge of the marked golfer, making DELETED.DTA), purge-again (the same onto a
# DELETED.DTA there already). CUT=k and WAY=forget|zeros|torn run one case only, as the list of cases says it.
# For each operation: one run on the mount without a cut counts its changes (N) and gives the
# state after; then for k = 1..N + 1 and each of the three ways power_fs loses power (forget,
# zeros, torn), a fresh mount loses power in place of change k (k = N + 1: once the operation
# has ended), the power comes back with the disk as that way keeps it, each file on its own
# inode as after a reboot (the purge's journal names DELETED.DTA by device and inode), golf is
# started on it and quit (its start-up recovers its journals), and what golf-export --csv, POSTED.LOG and DELETED.DTA
# hold must be exactly the state before or exactly the state after. A posting or an import is
# then run once more on that disk, and must end in the state after (posted exactly once).
# Cases that hold neither are listed at the end and kept under BUILD/powercut/ with their
# trace. Exit 1 when there is any.
set -uo pipefail

build=$(cd "${1:?usage: run.sh BUILD [add post import purge]}" && pwd)
shift
operations=("${@:-add add-new change post post-again import purge purge-again}")
read -ra operations <<< "${operations[*]}"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
power_fs=$build/tests/powercut/power_fs
session=$build/tests/powercut/powercut_golf
results=$build/powercut
rm -rf "$results"
mkdir -p "$results"
work=$(mktemp -d /tmp/powercut.XXXXXX)
fs_pid=

# Every way out unmounts what is mounted and removes the work folder.
cleanup() {
  if [ -n "$fs_pid" ]; then
    fusermount3 -uz "$work/mnt" 2> /dev/null
    kill "$fs_pid" 2> /dev/null
    wait "$fs_pid" 2> /dev/null
  fi
  fs_pid=
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The sheets, outside the mount: they are read, never written.
printf 'KeyName,Score,CourseRating\r\nANDERSON TOM,84,71\r\nBAKER LINDA,97,71\r\n' > "$work/results.csv"
printf 'Last name,First name,Score 1,Course rating 1\r\nNewman,Lee,88,71\r\nOrtiz,Ana,95,72\r\n' \
  > "$work/roster.csv"

# The operation, in the current folder; STOP names the file power_fs writes once the power is
# gone.
run_operation() {
  local operation=$1 stop=$2
  case "$operation" in
    add | add-new) timeout 60 "$session" add . "$stop" ;;
    change) timeout 60 "$session" change . "$stop" ;;
    purge | purge-again) timeout 60 "$session" purge . "$stop" ;;
    post | post-again) timeout 20 "$build/golf-import" --scores "$work/results.csv" ;;
    import) timeout 20 "$build/golf-import" "$work/roster.csv" ;;
  esac > /dev/null 2>&1
}

# The club an operation starts from, in $work/club.
make_club() {
  local operation=$1
  rm -rf "$work/club" && mkdir -p "$work/club"
  [ "$operation" = add-new ] && return
  "$build/make_sample_club" "$source_dir/sample/club.txt" "$work/club/GOLF.DAT" > /dev/null
  case "$operation" in
    post-again)
      printf 'KeyName,Score,CourseRating\r\nCASTILLO RAY,80,70\r\n' > "$work/earlier.csv"
      (cd "$work/club" && "$build/golf-import" --scores "$work/earlier.csv" > /dev/null) ;;
    purge-again)
      # A golfer purged before: the line of one, under another name.
      printf '"OLDMAN ZED","01-02-25","Oldman","Zed","*",1,90,72%s\r\n' \
        "$(printf ',0,0%.0s' $(seq 19))" > "$work/club/DELETED.DTA" ;;
  esac
}

# What a state is: the records as golf-export gives them (FOLDER.records), and the two logs
# (FOLDER.logs), with the times a posting is logged at, and where in POSTED.REC its records
# begin (past whatever a cut left there), taken out. A posting whose line was
# synced before its rename but whose "posted" line was not is UNSETTLED: the next golf-import
# settles it by the data file it finds, and the run again below proves that it does.
state_of() {
  local folder=$1
  (cd "$folder" && timeout 20 "$build/golf-export" --csv 2>&1) > "$folder.records"
  {
    echo "== POSTED.LOG"
    [ -f "$folder/POSTED.LOG" ] && sed -E -e 's/^([a-z]+)\t[0-9]{4}-[0-9]{2}-[0-9]{2}\t[0-9]{2}:[0-9]{2}:[0-9]{2}\t/\1\tDAY\tTIME\t/' \
      -e 's/\tcheck=[0-9a-f]+\r?$/\tcheck=CHECK/' \
      -e 's/\trecords=[0-9]+\+/\trecords=AT+/' \
      "$folder/POSTED.LOG" | awk '{ line[NR] = $0 } END {
        for (k = 1; k <= NR; ++k) print (k == NR && line[k] ~ /^posting\t/) ? "UNSETTLED" : line[k] }'
    echo "== DELETED.DTA"
    [ -f "$folder/DELETED.DTA" ] && cat "$folder/DELETED.DTA"
  } > "$folder.logs"
}

# The logs of the state after with its posting left unsettled: its "posted" line gone.
unsettled() {
  awk '{ line[NR] = $0 } /^posting\t/ { posting = NR } /^posted\t/ { posted = NR }
       END { for (k = 1; k <= NR; ++k) if (k != posted) print (k == posting) ? "UNSETTLED" : line[k] }' "$1"
}

# Mounts a fresh copy of the club on $work/mnt: power_fs BACKING [its options].
mount_club() {
  rm -rf "$work/backing" "$work/mnt" "$work/image" "$work/count" "$work/keep"
  mkdir -p "$work/mnt" "$work/image" "$work/keep"
  mkdir -p "$work/backing"
  cp -a "$work/club/." "$work/backing/"
  POWER_FS_TRACE=1 "$power_fs" "$work/backing" "$work/mnt" --image "$work/image" \
    --count "$work/count" --keep "$work/keep" "$@" 2> "$work/trace" &
  fs_pid=$!
  for _ in $(seq 100); do
    mountpoint -q "$work/mnt" && return 0
    sleep 0.05
  done
  echo "power_fs did not mount" >&2
  exit 2
}

unmount_club() {
  fusermount3 -u "$work/mnt" 2> /dev/null || { sleep 0.2; fusermount3 -uz "$work/mnt"; }
  wait "$fs_pid" 2> /dev/null
  fs_pid=
}

# Starts golf on a disk and quits, as after the power came back.
reboot() {
  timeout 30 "$session" start "$1" > "$1.golf-start" 2>&1
}

faults=0
summary=()
for operation in "${operations[@]}"; do
  make_club "$operation"
  # A new club is one with no golfers, as golf's first start makes it: an empty GOLF.DAT.
  rm -rf "$work/start" && cp -a "$work/club" "$work/start"
  [ -f "$work/start/GOLF.DAT" ] || : > "$work/start/GOLF.DAT"
  state_of "$work/start"
  cp "$work/start.records" "$work/before.records"
  cp "$work/start.logs" "$work/before.logs"

  mount_club
  (cd "$work/mnt" && run_operation "$operation" "$work/none") || {
    echo "$operation: did not go through without a cut" >&2
    exit 2
  }
  unmount_club
  changes=$(cat "$work/count")
  state_of "$work/backing"
  cp "$work/backing.records" "$work/after.records"
  cp "$work/backing.logs" "$work/after.logs"
  # Either side may hold an unsettled posting: the intent synced, the settling line not.
  sed '/^== DELETED.DTA$/i UNSETTLED' "$work/before.logs" > "$work/before.unsettled"
  unsettled "$work/after.logs" > "$work/after.unsettled"
  cp "$work/trace" "$results/$operation.trace"
  if cmp -s "$work/before.records" "$work/after.records"; then
    echo "$operation: the operation changed nothing" >&2
    exit 2
  fi
  echo "$operation: $changes changes"

  declare -A held=([forget]=0 [zeros]=0 [torn]=0)
  declare -A side=([before]=0 [after]=0)
  # k = N + 1: the power goes once the operation has ended, before the unmount.
  for k in $(seq $((changes + 1))); do
    [ -n "${CUT:-}" ] && [ "$k" != "$CUT" ] && continue
    for way in forget zeros torn; do
      [ -n "${WAY:-}" ] && [ "$way" != "$WAY" ] && continue
      rm -f "$work"/mnt.*
      mount_club --cut-at "$k" --mode "$way"
      (cd "$work/mnt" && run_operation "$operation" "$work/count")
      if [ "$k" -gt "$changes" ]; then
        kill -USR1 "$fs_pid"
        ls "$work/mnt" > /dev/null 2>&1
      fi
      # The power comes back on the same inodes; golf's start recovers what its journals hold.
      kill -USR2 "$fs_pid"
      ls "$work/mnt" > /dev/null 2>&1
      disk=$work/mnt
      reboot "$disk"
      started=$?
      state_of "$disk"
      # The side the records are on, and whether the logs are that side's too.
      verdict=
      logs=bad
      for state in before after; do
        if cmp -s "$work/$state.records" "$disk.records"; then
          verdict=$state
          if cmp -s "$work/$state.logs" "$disk.logs" || cmp -s "$work/$state.unsettled" "$disk.logs"; then
            logs=ok
          fi
        fi
      done
      # Posted or imported exactly once: the same run again ends in the state after.
      again=ok
      if [ -n "$verdict" ] && [[ "$operation" = post* || "$operation" = import ]]; then
        (cd "$disk" && run_operation "$operation" none)
        (cd "$disk" && timeout 20 "$build/golf-export" --csv 2>&1) > "$disk.again"
        cmp -s "$work/after.records" "$disk.again" || again=bad
        # And the posting can be taken back: POSTED.REC holds its golfers' records.
        if [[ "$operation" = post* ]]; then
          (cd "$disk" && timeout 20 "$build/golf-import" --unpost "$work/results.csv" --dry-run) \
            > /dev/null 2>&1 || again=bad
        fi
        # A last line the cut left unfinished in POSTED.LOG is cut off by the next run that
        # writes the log: the logs are the state after's once that run has been.
        if [ "$logs" = bad ] && [ "$again" = ok ]; then
          state_of "$disk"
          if cmp -s "$work/after.logs" "$disk.logs" || cmp -s "$work/after.unsettled" "$disk.logs"; then
            logs=ok
          fi
        fi
      fi
      check=$(cd "$disk" && timeout 20 "$build/golf-export" --check 2>&1 | tr '\n' ' ')
      if [ -n "$verdict" ] && [ "$logs" = ok ] && [ "$again" = ok ] && [ "$started" = 0 ]; then
        held[$way]=$((held[$way] + 1))
        side[$verdict]=$((side[$verdict] + 1))
        case "$check" in *", sound ") ;; *) echo "  note: $operation k=$k $way: --check says: $check" ;; esac
        unmount_club
        continue
      fi
      faults=$((faults + 1))
      keep=$results/$operation-$k-$way
      mkdir -p "$keep"
      # The disk as the power left it, before golf's start changed it, and after.
      cp -a "$work/mnt" "$keep/rebooted" 2> /dev/null
      cp -a "$work/image/$way" "$keep/disk" 2> /dev/null
      cp "$work/trace" "$keep/trace"
      cp "$disk.records" "$disk.logs" "$keep/"
      cp "$work/mnt.golf-start" "$keep/golf-start" 2> /dev/null
      [ -f "$disk.again" ] && cp "$disk.again" "$keep/again"
      cat "$disk.records" "$disk.logs" > "$keep/state"
      cat "$work/before.records" "$work/before.logs" | diff - "$keep/state" > "$keep/diff-before"
      cat "$work/after.records" "$work/after.logs" | diff - "$keep/state" > "$keep/diff-after"
      what=$(sed -n "s/^power_fs: change $k: //p" "$work/trace" | head -n 1)
      [ "$k" -gt "$changes" ] && what="after the operation ended"
      reason="records neither before nor after"
      if [ -n "$verdict" ]; then
        reason="records $verdict"
        [ "$logs" = bad ] && reason="$reason, but the logs are neither side's"
        [ "$again" = bad ] && reason="$reason, and the same run again did not end in the state after"
      fi
      [ "$started" != 0 ] && reason="$reason; golf did not start and quit cleanly"
      echo "  FAULT: $operation, power cut in place of change $k ($what), $way: $reason; check: $check"
      echo "         kept in $keep; again: CUT=$k WAY=$way tests/powercut/run.sh BUILD $operation"
      unmount_club
    done
  done
  summary+=("$operation: $((changes + 1)) cut points x 3 ways; held: forget ${held[forget]}, zeros ${held[zeros]}, torn ${held[torn]} (before ${side[before]}, after ${side[after]})")
  unset held side
done

echo
printf '%s\n' "${summary[@]}"
echo "$faults cases left neither state"
[ "$faults" = 0 ]
