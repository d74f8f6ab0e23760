#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each for COUNT inputs from a seed
# corpus made of the content and fuzz/seeds, at most two at a time. Not part of CI.
#   ./scripts/fuzz.sh 1000000                 every target
#   ./scripts/fuzz.sh 100000 fuzz_level ...   the named ones
# A crash leaves its input in build/fuzz/artifacts/<target>/ and the log in build/fuzz/logs/.
# FUZZ_SECONDS=N bounds each target's run in time as well (the slow readers take hours for 10^6).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:?usage: fuzz.sh COUNT [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_server_reply fuzz_base64 fuzz_save_part fuzz_device_files fuzz_table
                                    fuzz_level fuzz_animation fuzz_input_script fuzz_devserver_form)
build=$root/build/fuzz
"$root/scripts/deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON -DQM_BUILD_TESTS=OFF -DQM_BUILD_BENCH=OFF -DQM_BUILD_TOOLS=OFF >/dev/null
fi
cmake --build "$build" -j 4 --target "${targets[@]}" >"$build/build.log" 2>&1 || { tail -n 30 "$build/build.log"; exit 1; }

# The seeds of a target: content files of its kind and the hand-made ones in fuzz/seeds/<target>.
seeds() {
  case "$1" in
    fuzz_table) ls "$root"/content/NewJson/common/*.json ;;
    fuzz_level) ls "$root"/content/Levels/*.json ;;
    fuzz_animation) ls "$root"/content/Animation/*.json ;;
    fuzz_input_script) ls "$root"/examples/*.txt ;;
  esac
  if [ -d "$root/fuzz/seeds/$1" ]; then find "$root/fuzz/seeds/$1" -type f; fi
}

run() {
  local target=$1 corpus=$build/corpus/$1
  mkdir -p "$corpus" "$build/artifacts/$target" "$build/logs"
  seeds "$target" | while read -r f; do cp "$f" "$corpus/"; done
  if "$build/fuzz/$target" -runs="$count" -max_total_time="${FUZZ_SECONDS:-0}" -seed=1 -rss_limit_mb=2048 \
       -max_len=262144 -timeout=30 \
       -artifact_prefix="$build/artifacts/$target/" "$corpus" >"$build/logs/$target.log" 2>&1; then
    echo "$target: $(grep -aE '^(Done|#[0-9]+ +DONE)' "$build/logs/$target.log" | tail -n 1)"
  else
    echo "$target: FAILED (see $build/logs/$target.log)"
    grep -aE 'ERROR|SUMMARY|runtime error' "$build/logs/$target.log" | head -n 3
    return 1
  fi
}

status=0
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
