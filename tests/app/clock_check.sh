#!/usr/bin/env bash
# The device's date across launches on one persistent folder: a launch starts no earlier than
# the last one ended (also when it was killed), --away starts it later, and a kept date that
# cannot be trusted is refused. Usage: clock_check.sh QUENMARK CONTENT_DIR
set -uo pipefail
player=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
folder=$work/p
clock=$folder/device-clock.txt

seconds_of() { date -u -d "$1" +%s; }
kept() { cat "$clock" 2>/dev/null; }
# The date a run's output names ("device date D (...)"), or nothing.
started() { sed -n 's/^device date \([0-9-]* [0-9:]*\) .*/\1/p' "$1"; }
run() {
  local log=$1
  shift
  "$player" --data "$content" --persistent "$folder" "$@" </dev/null >"$log" 2>&1
}
check() {  # check WHAT CONDITION...
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what"
    fail=1
  fi
}

# A fresh folder starts at the usual date and keeps where the run ended.
run "$work/1.log" -n 600
check "a fresh folder names no kept date" [ -z "$(started "$work/1.log")" ]
first=$(kept)
[ "$first" = "2024-01-01 09:00:10" ] || [ "$first" = "2024-01-01 09:00:11" ]
check "the first run kept its end ($first), 10 s after 09:00 (to the second above)" [ $? -eq 0 ]

# The second launch starts where the first ended, and ends later.
run "$work/2.log" -n 600
check "the second run starts where the first ended ($(started "$work/2.log") vs $first)" [ "$(started "$work/2.log")" = "$first" ]
check "the second run kept a later end ($(kept))" [ "$(seconds_of "$(kept)")" -gt "$(seconds_of "$first")" ]

# Away for a day and five hours.
before=$(kept)
run "$work/3.log" -n 60 --away 1d5h
check "--away 1d5h starts 29 hours later ($(started "$work/3.log") after $before)" \
  [ "$(( $(seconds_of "$(started "$work/3.log")") - $(seconds_of "$before") ))" -eq $((29 * 3600)) ]

# A run killed at any frame leaves a date no earlier than the one it reached: the road, killed
# past frame 40000 (more than ten minutes of game time in, at 1/60 s a frame; its runs go on
# far beyond that, and the hour away comes only after them).
before=$(kept)
"$player" --data "$content" --persistent "$folder" --autoplay --runs 50 </dev/null >"$work/4.log" 2>&1 &
pid=$!
for _ in $(seq 1 1200); do
  grep -qE '^\[[4-9][0-9]{4}\] ' "$work/4.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
{ kill -KILL "$pid" && wait "$pid"; } 2>/dev/null
reached=$(sed -n 's/^\[\([0-9]*\)\] .*/\1/p' "$work/4.log" | tail -n 1)
check "the road was killed before its end" [ -z "$(grep '^summary: ' "$work/4.log")" ]
run "$work/5.log" -n 60
[ -n "$reached" ] && [ "$(( $(seconds_of "$(started "$work/5.log")") - $(seconds_of "$before") ))" -ge "$((reached / 60))" ]
check "after a killed run (frame ${reached:-none}) the next starts no earlier ($(started "$work/5.log"), from $before)" [ $? -eq 0 ]
check "the killed run left no temporary file" [ -z "$(find "$folder" -maxdepth 1 -name 'device-clock.txt.*')" ]

# A kept date that cannot be trusted is refused with a warning; the date starts as on a fresh folder.
for bad in "garbage" "9999-12-31 23:59:59" "2023-12-31 23:59:59" "2024-02-30 09:00:00" "2024-01-01 09:00:00Z" ""; do
  printf '%s\n' "$bad" >"$clock"
  run "$work/bad.log" -n 60
  check "a kept \"$bad\" is refused with a warning" grep -q "^warning: .*device-clock.txt: .*the device's date starts at 2024-01-01 09:00:00" "$work/bad.log"
  check "a kept \"$bad\" is replaced by a date" grep -qE '^2024-01-01 09:00:0[0-9]$' "$clock"
done
head -c 1000000 /dev/urandom >"$clock"
run "$work/bad.log" -n 60
check "a kept file of noise is refused" grep -q "^warning: .*device-clock.txt: not a date" "$work/bad.log"

# --away is a duration, or the run does not start (exit 2).
printf '2099-12-30 00:00:00\n' >"$clock"
run "$work/far.log" -n 1 --away 5d
code=$?
check "--away past 2099 is exit 2 ($code)" [ "$code" -eq 2 ]
check "--away past 2099 says so" grep -q "^error: --away .* would take the device's date past 2099-12-31 23:59:59" "$work/far.log"
check "a refused --away leaves the kept date" [ "$(kept)" = "2099-12-30 00:00:00" ]
for away in 5 5x h 1h1d 1d1d 366d -5h "" " 5h" 5H 1.5h 9999999999m; do
  run "$work/away.log" -n 1 --away "$away"
  code=$?
  check "--away \"$away\" is exit 2 ($code)" [ "$code" -eq 2 ]
  check "--away \"$away\" is refused by name" grep -q "^error: --away .*is not a duration" "$work/away.log"
done
for away in 0m 90m 5h 2d 1d12h30m 365d; do
  rm -f "$clock"
  run "$work/away.log" -n 1 --away "$away"
  code=$?
  check "--away $away runs ($code)" [ "$code" -eq 0 ]
done

[ "$fail" -eq 0 ] && echo "the device's date across launches: ok"
exit "$fail"
