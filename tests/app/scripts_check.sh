#!/usr/bin/env bash
# The run scripts in a copy of the checkout whose build steps and programs are stand-ins that
# print their arguments: the user's options reach the program, and the scripts' defaults give
# way to them.
set -euo pipefail
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin" "$work/build/release/app" "$work/build/release/devserver"
cp "$source_root/scripts/play.sh" "$source_root/scripts/devserver.sh" "$source_root/scripts/build-quiet.sh" \
   "$work/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$work/scripts/deps.sh"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
printf '#!/bin/sh\nprintf "%%s\\n" "$*"\n' > "$work/build/release/app/quenmark"
cp "$work/build/release/app/quenmark" "$work/build/release/devserver/quenmark-devserver"
chmod +x "$work/scripts/"*.sh "$work/bin/cmake" "$work/build/release/app/quenmark" \
         "$work/build/release/devserver/quenmark-devserver"
export PATH="$work/bin:$PATH"
fail=0
expect() {  # script, expected arguments, then the script's arguments
  local script=$1 want=$2
  shift 2
  local got
  got=$("$work/scripts/$script" "$@")
  if [ "$got" != "$want" ]; then
    echo "$script $*: ran with \"$got\", expected \"$want\""
    fail=1
  fi
}
expect play.sh "--data $work/content -n 5" -n 5
expect play.sh "--data X -n 5" --data X -n 5
expect play.sh "-n 5 --data=X" -n 5 --data=X
expect devserver.sh "--data $work/content --port 8470" --port 8470
expect devserver.sh "--port 0 --data Y" --port 0 --data Y
[ "$fail" -eq 0 ] && echo "scripts: ok"
exit "$fail"
