#!/usr/bin/env bash
# The player's process under bad and odd command lines: each case's exit code and a line its
# output must hold. Usage: cli_check.sh QUENMARK CONTENT_DIR
set -uo pipefail
player=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/a-file"
fail=0
# case CODE PATTERN ARGS...: runs the player on a fresh persistent folder.
case_() {
  local want=$1 pattern=$2
  shift 2
  local out code persistent=(--persistent "$work/p$RANDOM$RANDOM")
  case " $* " in *" --persistent "*) persistent=() ;; esac
  out=$("$player" --data "$content" "${persistent[@]}" "$@" 2>&1)
  code=$?
  if [ "$code" -ne "$want" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: quenmark $* -> exit $code (want $want, and a line matching \"$pattern\")"
    tail -n 5 <<<"$out" | sed 's/^/    /'
    fail=1
  fi
}
# CLI11's own errors are exit 2 like the player's.
case_ 2 'error: --frames: 1 required .* missing' --frames
case_ 2 'error: ' --no-such-option
case_ 2 'error: ' --signin nobody
case_ 2 'error: ' --seed -1x
case_ 0 'Usage|usage|Options' --help
# Frame counts and steps.
case_ 2 'error: -n -5 is not a number of frames from 1 to' -n -5
case_ 2 'error: -n 0 is not a number of frames' -n 0
case_ 2 'error: -n 99999999999999999999 is not a number of frames' -n 99999999999999999999
case_ 2 'error: -n 12x is not a number of frames' -n 12x
case_ 2 'error: --step 1e-300 is not a number of seconds from 0.0001 to 1' --step 1e-300
case_ 2 'error: --step nan is not a number' --step nan
case_ 2 'error: --step 2 is not' --step 2
# Options that apply only to some runs.
case_ 2 'error: --chapter applies to --mode GAME_SCENE or REPLAY \(no --mode was given\)' --chapter 3
case_ 2 'error: --chapter applies to --mode GAME_SCENE or REPLAY, not CHALLENGE' --mode CHALLENGE --chapter 3
case_ 2 'error: --hell applies to' --hell
case_ 2 'error: --challenge applies to --mode CHALLENGE, not GAME_SCENE' --mode GAME_SCENE --challenge GOLD
# Server addresses and the persistent folder.
case_ 2 'error: --server garbage: an address is http://HOST\[:PORT\]/' --server garbage
case_ 2 'error: --server ftp://x/: ' --server ftp://x/
case_ 2 'error: --server http://127.0.0.1:99999/: .*bad port' --server http://127.0.0.1:99999/
case_ 2 'error: --server http://127.0.0.1:x/: .*bad port' --server http://127.0.0.1:x/
case_ 2 'error: --server https://example.org/: this build speaks http only' --server https://example.org/
case_ 2 "error: --persistent $work/a-file is a file, not a folder" --persistent "$work/a-file"
# Outcomes and exit codes of runs that go through, and of one cut off.
case_ 0 'summary: lobby, [0-9]+ frames, [0-9.]+ s of game time' --mode MAIN_SCENE_INGAME -n 120
case_ 0 'summary: cut off, 3 frames' -n 3
case_ 6 'summary: cut off, 30 frames' --mode GAME_SCENE --chapter 1 --autoplay -n 30
# Scenes and input scripts.
case_ 2 'error: scene GameScene needs a battle set-up: play it through the title with --mode GAME_SCENE' --scene GameScene
printf 'at 0.1 down 540 700\nat 0.2 drag 700 700\nat 3.0 up 700 700\n' >"$work/early.txt"
case_ 0 'warning: input line 1: the press came before the room started' \
  --scene PlayerTestScene -n 200 --input "$work/early.txt"
printf '\xEF\xBB\xBFat 2.0 down 540 700\nat 2.1 drag 700 700\nat 4.0 up 700 700\n' >"$work/bom.txt"
case_ 0 'player: walks at' --scene PlayerTestScene -n 300 --input "$work/bom.txt"
# A long script past the run's end: one warning for all its lines, each counted once.
awk 'BEGIN { for (i = 1; i <= 20000; i++) printf "frame %d key A\n", 100 + i }' >"$work/long.txt"
case_ 0 'warning: input script .*long.txt: lines 3 to 20000: the run ended before these 19998 lines' \
  --scene PlayerTestScene -n 102 --input "$work/long.txt"
# A stopped run ends its last line, prints its summary and exits 128 + the signal.
stopped() {  # SIGNAL CODE
  local log="$work/stopped.log" pid code
  "$player" --data "$content" --persistent "$work/s$1" --mode GAME_SCENE --chapter 1 --autoplay -n 1000000 \
    >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do grep -q "battle: room 1 entered" "$log" && break; sleep 0.1; done
  kill -"$1" "$pid"
  wait "$pid"
  code=$?
  if [ "$code" -ne "$2" ] || ! grep -qE '^summary: interrupted, [0-9]+ frames' "$log" || [ -n "$(tail -c 1 "$log")" ]; then
    echo "FAIL: a run stopped by SIG$1 -> exit $code (want $2, a whole last line and an interrupted summary)"
    tail -n 3 "$log" | sed 's/^/    /'
    fail=1
  fi
}
stopped INT 130
stopped TERM 143
[ "$fail" -eq 0 ] && echo "command lines: ok"
exit "$fail"
