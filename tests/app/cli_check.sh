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
# Input scripts past their caps or not text: a message, exit 2, and nothing read forever.
case_ 2 'error: input script /dev/zero: line 1: longer than 4096 bytes' --scene PlayerTestScene -n 10 --input /dev/zero
printf 'at 1 tap Canvas/\x01\xFF\n' >"$work/binary.txt"
case_ 2 'error: input script .*binary.txt: line 1: byte \\x01 at column 17 is not text' \
  --scene PlayerTestScene -n 10 --input "$work/binary.txt"
if "$player" --data "$content" --persistent "$work/pb" --scene PlayerTestScene -n 10 --input "$work/binary.txt" 2>&1 |
   grep -q $'\x01'; then
  echo "FAIL: an input script's error echoes its raw bytes"
  fail=1
fi
# Small messages: a range in whole numbers, a settings fault said once, a failed write's reason.
case_ 2 'error: --runs: Value -1 not in range 0 to 10000$' --runs -1
mkdir -p "$work/bad_settings"
cp -r "$content/." "$work/bad_settings"
printf '{' >"$work/bad_settings/Settings/server.json"
out=$("$player" --data "$work/bad_settings" --persistent "$work/ps" -n 5 2>&1)
if [ $? -ne 2 ] || ! grep -q '^error: server settings: ' <<<"$out" || grep -q 'server settings: server settings' <<<"$out"; then
  echo "FAIL: broken server settings -> $(grep error <<<"$out" | head -n 1)"
  fail=1
fi
out=$( (trap '' XFSZ; ulimit -f 0; "$player" --data "$content" --persistent "$work/pw" --mode MAIN_SCENE_INGAME -n 30 2>&1) )
if ! grep -qE 'write failed: .*\.tmp: File too large' <<<"$out"; then
  echo "FAIL: a write that fails does not say why"
  grep 'write failed' <<<"$out" | head -n 2 | sed 's/^/    /'
  fail=1
fi
# A server that cannot be reached or answers nonsense: the issue check's service notice ends the
# run with its page and exit 5 (an unattended run stops once no tap answers it); the road's frame
# guard names itself.
notice='error: the run ended on the server.s popup: service notice \[OK\] https?://'
case_ 5 "$notice" --server http://127.0.0.1:1/ --autoplay
case_ 5 'summary: server popup, ' --server http://127.0.0.1:1/ --autoplay
case_ 5 "$notice" --server http://127.0.0.1:1/
python3 - "$work/port" <<'PY' &
import socket, sys, threading
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
def answer(c, reply):
    try:
        c.recv(65536); c.sendall(reply)
    finally:
        c.close()
replies = [b"nonsense\r\n\r\n", b"HTTP/1.1 200 OK\r\nContent-Length: 99999\r\n\r\n{}", b""]
n = 0
while True:
    c, _ = s.accept(); threading.Thread(target=answer, args=(c, replies[n % 3]), daemon=True).start(); n += 1
PY
junk=$!
for _ in $(seq 1 50); do [ -s "$work/port" ] && break; sleep 0.1; done
case_ 5 "$notice" --server "http://127.0.0.1:$(cat "$work/port")/" --autoplay
kill "$junk"
case_ 6 'error: the run did not end within the 400000-frame guard \(no -n was given\)' \
  --autoplay --signin apple --signin-outcome fail
case_ 6 'summary: frame guard, 400000 frames' --autoplay --signin apple --signin-outcome fail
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
