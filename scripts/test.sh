#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers and runs every test; the
# whole runs of the player (label "walk": minutes each under the sanitizers) run in a release
# build beside them. Then builds and runs a small host program that takes the core in with
# add_subdirectory(). Arguments go to both ctest runs (e.g. -R Lobby).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
jobs=$(nproc)

# -O1 keeps the sanitizers' checks and runs several times faster than -O0; -g1 (line tables)
# is all a sanitizer report needs, and keeps each test program a fraction of full debug size.
build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DQM_SANITIZE=ON "${launcher[@]}" >/dev/null
cmake --build "$build"
walks="$root/build/walks"
cmake -S "$root" -B "$walks" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=OFF \
      -DQM_BUILD_TOOLS=OFF "${launcher[@]}" >/dev/null
cmake --build "$walks" --target qm_walk_tests

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir "$walks" -L walk --output-on-failure -j 4 "$@" >"$walks/walks.log" 2>&1 &
walks_pid=$!
ctest --test-dir "$build" -LE walk --output-on-failure -j "$jobs" "$@" || status=$?
wait "$walks_pid" || status=$?
echo "== the player's whole runs (release build)"
cat "$walks/walks.log"
[ "$status" -eq 0 ] || exit "$status"

# The core as a host program takes it in (add_subdirectory), built and run.
host="$root/build/host"
cmake -S "$root/tests/host" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build "$host" --target qm_host
# Run from its build folder: the title it starts keeps its preferences there.
(cd "$host" && ./qm_host)
