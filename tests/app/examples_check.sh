#!/usr/bin/env bash
# The README's example commands, as written (the player in place of scripts/play.sh, from the
# checkout's root). Every command line that plays `--input examples/...` runs; before it, the
# set-up lines of its README block that use the same `--persistent NAME` (the lines without
# --input), once per block, into a folder of their own; each script then plays on a fresh copy
# of that folder, since scripts change the account. Set-ups with the same command lines are run
# once for the whole check. A script line without --persistent plays on an empty folder.
#
# Every script plays twice, each time on a copy of its own, and both plays must print one trace
# hash: the same inputs give the same trace. The command lines without an input script run too,
# in order, each block on its own folders.
#
# A run passes when it exits 0, prints no `error: ` or `warning: ` line, and its trace holds
# the script's expectations, comment lines the input script reader skips:
#   # expect: TEXT       the trace holds TEXT, after the text of the expect line before it
#   # expect-not: TEXT   the trace holds TEXT nowhere
#   # expect-once: TEXT  the trace holds TEXT exactly once
# Usage: examples_check.sh QUENMARK SOURCE_ROOT
set -uo pipefail
player=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1
started=$SECONDS
fail=0
scripts=0
setups=0

# The array `args` without its `--persistent NAME`, into the array `plain`.
strip_persistent() {
  local i
  plain=()
  for ((i = 0; i < ${#args[@]}; i++)); do
    if [ "${args[i]}" = --persistent ]; then
      i=$((i + 1))
    else
      plain+=("${args[i]}")
    fi
  done
}

# Runs the player with the README arguments in the array `args`, the persistent folder
# replaced by $1; the trace goes to $2. Returns the exit code.
play() {
  strip_persistent
  "$player" --data "$root/content" --persistent "$1" "${plain[@]}" </dev/null >"$2" 2>&1
}

# The value of `--persistent` in the array `args`, or nothing.
persistent_of() {
  local i
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [ "${args[i]}" = --persistent ] && { echo "${args[i + 1]}"; return; }
  done
}

# The trace hash of a run's summary line in log $1.
hash_of() { sed -n 's/^summary: .*, trace \([0-9a-f]\{16\}\)$/\1/p' "$1"; }

# A run's log against the rules above; $1 names the run in messages.
check_log() {
  local what=$1 code=$2 log=$3 script=${4:-} kind text
  local ok=1
  if [ "$code" -ne 0 ] || grep -qE '^(error|warning): ' "$log"; then
    echo "FAIL: $what -> exit $code"
    grep -E '^(error|warning): ' "$log" | head -n 5 | sed 's/^/    /'
    ok=0
  fi
  if [ -n "$script" ]; then
    local pos=0
    while IFS= read -r line; do
      kind=${line%%:*}
      text=${line#*: }
      case $kind in
        "# expect")
          # Found from where the expectation before it ended (bash's own pattern cut is
          # quadratic on a long trace).
          local found
          found=$(awk -v from="$pos" -v text="$text" 'BEGIN { RS = "^$" } {
                    i = index(substr($0, from + 1), text); print (i ? from + i - 1 + length(text) : -1) }' "$log")
          if [ "$found" -ge 0 ]; then
            pos=$found
          else
            echo "FAIL: $what: no \"$text\" (after the expectations before it)"
            ok=0
          fi ;;
        "# expect-once")
          local n
          n=$(grep -cF -- "$text" "$log")
          if [ "$n" -ne 1 ]; then
            echo "FAIL: $what: \"$text\" $n times in the trace, not once"
            ok=0
          fi ;;
        "# expect-not")
          if grep -qF -- "$text" "$log"; then
            echo "FAIL: $what: \"$text\" in the trace"
            grep -F -- "$text" "$log" | head -n 3 | sed 's/^/    /'
            ok=0
          fi ;;
      esac
    done < <(grep -E '^# expect(-not|-once)?: ' "$script")
  fi
  if [ "$ok" -eq 0 ]; then
    fail=1
    echo "    (the trace: $(wc -l <"$log") lines; its end:)"
    tail -n 15 "$log" | sed 's/^/    /'
  fi
}

# The README's indented blocks, one line each: the block's number, then the command line's
# arguments (comments cut off).
commands=$(awk '
  /^(    |\t)/ { if (!inblock) { block++; inblock = 1 }
                line = $0; sub(/^[ \t]+/, "", line)
                if (line ~ /^\.\/scripts\/play\.sh( |$)/) {
                  sub(/^\.\/scripts\/play\.sh/, "", line); sub(/#.*/, "", line); print block "\t" line
                }
                next }
  /^[ \t]*$/  { next }
              { inblock = 0 }' README.md)

declare -A setup_of   # set-up key -> folder it was made in
declare -a run_line run_script
parallel=$(( $(nproc) / 2 ))
[ "$parallel" -ge 1 ] || parallel=1
[ "$parallel" -le 6 ] || parallel=6
while IFS=$'\t' read -r block line; do
  read -r -a args <<<"$line"
  [[ " ${args[*]} " == *" --input examples/"* ]] || continue
  script=""
  for ((i = 0; i + 1 < ${#args[@]}; i++)); do
    [ "${args[i]}" = --input ] && script=${args[i + 1]}
  done
  scripts=$((scripts + 1))
  if [ ! -f "$script" ]; then
    echo "FAIL: ./scripts/play.sh$line: no $script"
    fail=1
    continue
  fi
  name=$(persistent_of)
  folder="$work/run$scripts"
  if [ -n "$name" ]; then
    # The block's set-up lines of the same folder, in order; their key is their arguments
    # without the folder.
    key="set-up:"
    setup_lines=()
    while IFS=$'\t' read -r b l; do
      [ "$b" = "$block" ] || continue
      read -r -a args <<<"$l"
      [[ " ${args[*]} " == *" --input "* ]] && continue
      [ "$(persistent_of)" = "$name" ] || continue
      setup_lines+=("$l")
      strip_persistent
      key+="${plain[*]}|"
    done <<<"$commands"
    if [ -z "${setup_of[$key]+set}" ]; then
      setups=$((setups + 1))
      made="$work/setup$setups"
      for l in "${setup_lines[@]}"; do
        read -r -a args <<<"$l"
        play "$made" "$work/setup$setups.log"
        check_log "set-up ./scripts/play.sh$l" $? "$work/setup$setups.log"
      done
      mkdir -p "$made"
      setup_of[$key]=$made
    fi
    cp -a "${setup_of[$key]}" "$folder"
    cp -a "${setup_of[$key]}" "$folder.again"
  fi
  # Scripts play side by side (each on its own folder); their logs are read once all are done.
  read -r -a args <<<"$line"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  (play "$folder" "$folder.log"; echo $? >"$folder.code"; rm -rf "$folder") &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  (play "$folder.again" "$folder.again.log"; rm -rf "$folder.again") &
  run_line[scripts]=$line
  run_script[scripts]=$script
done <<<"$commands"
wait
for n in "${!run_line[@]}"; do
  check_log "./scripts/play.sh${run_line[n]}" "$(cat "$work/run$n.code" 2>/dev/null || echo 99)" "$work/run$n.log" "${run_script[n]}"
  first=$(hash_of "$work/run$n.log") again=$(hash_of "$work/run$n.again.log")
  if [ -z "$first" ] || [ "$first" != "$again" ]; then
    echo "FAIL: ./scripts/play.sh${run_line[n]}: two plays gave the trace hashes ${first:-none} and ${again:-none}; the first lines apart:"
    diff <(grep -E '^\[[0-9]+\] ' "$work/run$n.log") <(grep -E '^\[[0-9]+\] ' "$work/run$n.again.log") | head -n 6 | sed 's/^/    /'
    fail=1
  fi
done

# The command lines that play no input script, as written and in order, each block on folders of
# its own (a line without --persistent shares the block's default folder): each ends where its
# text says, so exit 0 and no `error: ` or `warning: ` line, unless its comment names another
# exit code ("(exit 6)").
plays=0
while IFS=$'\037' read -r block line comment; do
  read -r -a args <<<"$line"
  [[ " ${args[*]} " == *" --input "* ]] && continue
  plays=$((plays + 1))
  name=$(persistent_of)
  folder="$work/block$block-${name:-default}"
  want=0
  [[ "$comment" =~ \(exit\ ([0-9]+)\) ]] && want=${BASH_REMATCH[1]}
  play "$folder" "$work/play$plays.log"
  code=$?
  if [ "$want" -ne 0 ]; then
    if [ "$code" -ne "$want" ]; then
      echo "FAIL: ./scripts/play.sh$line -> exit $code (its comment says $want)"
      tail -n 3 "$work/play$plays.log" | sed 's/^/    /'
      fail=1
    fi
  else
    check_log "./scripts/play.sh$line" "$code" "$work/play$plays.log"
  fi
done < <(awk '
  /^(    |\t)/ { if (!inblock) { block++; inblock = 1 }
                line = $0; sub(/^[ \t]+/, "", line)
                if (line ~ /^\.\/scripts\/play\.sh( |$)/) {
                  sub(/^\.\/scripts\/play\.sh/, "", line); comment = ""
                  if (match(line, /#.*/)) { comment = substr(line, RSTART); line = substr(line, 1, RSTART - 1) }
                  print block "\037" line "\037" comment
                }
                next }
  /^[ \t]*$/  { next }
              { inblock = 0 }' README.md)

if [ "$scripts" -eq 0 ]; then
  echo "FAIL: no README command line plays an input script of examples/"
  fail=1
fi
# A script no README line plays is shown nowhere.
for f in examples/*.txt; do
  grep -qE "^(    |\t).*\./scripts/play\.sh .*--input $f( |$)" README.md || {
    echo "FAIL: no README command line plays $f"
    fail=1
  }
done
[ "$fail" -eq 0 ] && echo "$scripts example scripts on $setups set-ups, each twice with one trace hash, $plays other command lines: ok ($((SECONDS - started)) s)"
exit "$fail"
