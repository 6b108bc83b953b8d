#!/usr/bin/env bash
# The bash completion of both programs, run as bash runs it: what it offers
# for a table of command lines, and that it offers every option each
# command's --help names (massspring-sim's script is made from the commands'
# declarations, massspring's is kept by hand).
# Usage: completion-test.sh MASSSPRING_SIM_COMPLETION MASSSPRING_COMPLETION MASSSPRING_SIM MASSSPRING
set -uo pipefail
SIM_COMPLETION=${1:?usage: completion-test.sh SIM_COMPLETION WINDOW_COMPLETION SIM PROGRAM}
WINDOW_COMPLETION=${2:?}
SIM=${3:?}
PROGRAM=${4:?}
source "$SIM_COMPLETION"
source "$WINDOW_COMPLETION"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# What the completion offers for LINE (the cursor at its end), one a line,
# sorted. Bash breaks words at "=", which is done here too.
offers() {
  local line=$1 function
  local split=${line//=/ = }
  [[ $line == *= ]] && split=${split% }
  read -ra COMP_WORDS <<<"$split"
  [[ $split == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  function=$(complete -p "${COMP_WORDS[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
  "$function" 2>/dev/null
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local line=$1 expected=$2 got
  got=$(offers "$line" | tr '\n' ' ' | sed 's/ $//')
  [ "$got" = "$expected" ] || fail "'$line' offers '$got', not '$expected'"
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
touch scene.txt notes.md picture.png
mkdir folder

expect "massspring-sim " "--help --version -h animate generate render step trace"
expect "massspring-sim st" "step"
expect "massspring-sim generate " "--help -h bridge chain grid ring"
expect "massspring-sim generate r" "ring"
expect "massspring-sim step --t" "--tearing"
expect "massspring-sim step --tearing " "off on"
expect "massspring-sim step --tearing o" "off on"
expect "massspring-sim step --tearing=" "=off =on"
expect "massspring-sim step --tearing=of" "off"
expect "massspring-sim step --decimal-separator " ", ."
expect "massspring-sim generate grid --fixed c" "corners"
expect "massspring-sim generate chain --fixed " "both first none"
expect "massspring-sim step --steps " ""
expect "massspring-sim trace scene.txt --every=" ""
expect "massspring-sim generate ring --radius 5 --sp" "--spokes"
expect "massspring-sim render scene.txt --out p" "picture.png"
expect "massspring-sim step sc" "scene.txt"
expect "massspring-sim generate grid sc" ""
expect "massspring-sim jump --" ""
expect "massspring -" "-- --help --speed --version -h"
expect "massspring --speed " "0.1 0.25 0.5 1 2 4"
expect "massspring --speed 0.2" "0.25"
expect "massspring " "folder scene.txt"
expect "massspring -- -" ""

# Every option of every command's --help, and nothing else.
commands=$("$SIM" --help | sed -n 's/^  massspring-sim \([a-z]\+\( [a-z]\+\)\?\) \(SÚBOR \|--\).*/\1/p')
[ -n "$commands" ] || fail "massspring-sim --help names no command"
while read -r command; do
  options=$("$SIM" $command --help | grep -oE -- '^  --[a-z-]+' | sed 's/^  //' | sort)
  expected=$(printf '%s\n' $options --help | sort | tr '\n' ' ' | sed 's/ $//')
  expect "massspring-sim $command --" "$expected"
done <<<"$commands"
# massspring's options are the lines of its --help that begin with one.
options=$(QT_QPA_PLATFORM=offscreen "$PROGRAM" --help | grep -E '^  -' | grep -oE -- '(^|[ ,])--?[a-z-]*' |
  sed 's/^[ ,]//' | sort -u)
expect "massspring -" "$(echo $options)"

[ "$failures" -eq 0 ] || exit 1
echo "completion checked"
