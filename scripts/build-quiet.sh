#!/usr/bin/env bash
# Configures and builds one target of the release build, printing nothing unless it fails.
# Usage: build-quiet.sh <target>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
log="$build/last-build.log"
mkdir -p "$build"
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF \
     >"$log" 2>&1 || ! cmake --build "$build" --target "$1" >>"$log" 2>&1; then
  cat "$log" >&2
  echo "build of $1 failed (log: $log)" >&2
  exit 1
fi
