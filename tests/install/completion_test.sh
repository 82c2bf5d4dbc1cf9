#!/usr/bin/env bash
# Installs the build into a scratch prefix and asks bash-completion, which loads the installed
# files by each program's name, for the completions of typed command lines: options, their
# values, file names by the kind each place takes (from the -C folder where one is given) and
# the key names of DELETED.DTA. Every long option a program's --help names must be offered.
# Skipped (77) where bash-completion is missing.
#   completion_test.sh BUILD
set -euo pipefail
build=$1
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] ||
  { echo "SKIP: bash-completion missing (scripts/install-deps test installs it)"; exit 77; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/log" || { cat "$scratch/log"; exit 1; }
prefix=$scratch/prefix

# The club's folder: data files, sheets, a DELETED.DTA, and two folders with their own files.
club=$scratch/club
mkdir -p "$club/sub" "$club/my club"
touch "$club/GOLF.DAT" "$club/old.dat" "$club/roster.csv" "$club/scores.JSON" "$club/notes.txt" \
      "$club/sub/GOLF.DAT" "$club/my club/notes.txt"
deleted_line() {  # key: a purged-record line as the purge writes it, the key blank-filled to 30
  printf '"%-30s","10-04-26","Last           ","First     "," ",11' "$1"
  printf ',%s' $(seq 40 | sed 's/.*/0/')
  printf '\r\n'
}
{ deleted_line 'JABLONSKI ED'; deleted_line 'JACKSON AL'; deleted_line "O'NEIL KIM"
  deleted_line 'JABLONSKI ED'; } > "$club/DELETED.DTA"
deleted_line 'SUBWAY SAM' > "$club/sub/DELETED.DTA"

cd "$club"
XDG_DATA_DIRS=$prefix/share BASH_COMPLETION_USER_DIR=$scratch/none bash --norc --noprofile -s \
  "$prefix/bin" <<'SCRIPT'
set -uo pipefail
bin=$1
. /usr/share/bash-completion/bash_completion
failures=0

# The line as typed, the cursor at its end: the words split at blanks and around "=", as
# readline splits them, handed to the program's completion function as bash hands them.
ask() {
  local line=$1 word= quote= c i
  COMP_WORDS=()
  for ((i = 0; i < ${#line}; i++)); do
    c=${line:i:1}
    if [[ $quote ]]; then
      [[ $c == "$quote" ]] && quote=
    elif [[ $c == \\ ]]; then
      word+=$c; ((i++)); c=${line:i:1}
    elif [[ $c == [\'\"] ]]; then
      quote=$c
    elif [[ $c == ' ' ]]; then
      [[ $word ]] && COMP_WORDS+=("$word"); word=; continue
    elif [[ $c == = ]]; then
      COMP_WORDS+=("$word" =); word=; continue
    fi
    word+=$c
  done
  COMP_WORDS+=("$word")
  COMP_LINE=$line COMP_POINT=${#line} COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  complete -p "${COMP_WORDS[0]}" > /dev/null 2>&1 || __load_completion "${COMP_WORDS[0]}" ||
    { echo "no completion loaded for ${COMP_WORDS[0]}"; return; }
  local function
  function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\).*/\1/p')
  COMPREPLY=() COMPOPTS=
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed ':a;N;$!ba;s/\n/, /g'
}
# compopt works only under readline: what the functions ask of it is recorded instead.
compopt() { COMPOPTS+=" $*"; }

check() {  # line expected
  local got
  got=$(ask "$1")
  if [[ $got != "$2" ]]; then
    echo "FAIL: \"$1\" completed to \"$got\", expected \"$2\""
    failures=$((failures + 1))
  fi
}

# What each place of the command line offers, the cursor at ^; file names as readline is handed
# them (it escapes them), key names escaped, each once.
while IFS='|' read -r line expected; do
  line=${line%%^*} expected=${expected#"${expected%%[! ]*}"}
  check "$line" "$expected"
done << 'TABLE'
golf -^                                  | --help, --version, -C
golf -C ^                                | my club/, sub/
golf -C s^                               | sub/
golf-export --by ^                       | club, handicap, name
golf-export --by=h^                      | handicap
golf-export --by=handicap --c^           | --check, --club, --committee, --csv
golf-export --title ^                    |
golf-export ^                            | GOLF.DAT, my club/, old.dat, sub/
golf-export -C sub ^                     | GOLF.DAT
golf-export -C sub -C .. ^               | GOLF.DAT, my club/, old.dat, sub/
golf-import ^                            | my club/, roster.csv, scores.JSON, sub/
golf-import --dry-run --deleted ^        | DELETED.DTA, my club/, sub/
golf-import --scores ^                   | my club/, roster.csv, scores.JSON, sub/
golf-import --date-order ^               | dmy, mdy
golf-import -C my\ club ^                | notes.txt
golf-import -C 'my club' ^               | notes.txt
golf-import --deleted --key ja^          | JABLONSKI\ ED, JACKSON\ AL
golf-import --deleted --key O\'^         | O\'NEIL\ KIM
golf-import -C sub --deleted --key ^     | SUBWAY\ SAM
golf-import --deleted sub/DELETED.DTA --key ^ | SUBWAY\ SAM
TABLE

# A lone folder is completed without a blank after it, so that its files can follow.
ask 'golf -C s' > /dev/null  # in this shell, for COMPOPTS
[[ $COMPOPTS == *nospace* ]] || { echo "FAIL: \"golf -C s\" ends the word after sub/"; failures=$((failures + 1)); }

# Every long option --help names is offered (the completion may know options still to come).
for program in golf golf-export golf-import; do
  offered=", $(ask "$program -"), "
  for option in $("$bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    [[ $offered == *", $option, "* ]] ||
      { echo "FAIL: $program --help names $option, which is not completed"; failures=$((failures + 1)); }
  done
done
exit $((failures > 0))
SCRIPT
echo "completions offered as expected"
