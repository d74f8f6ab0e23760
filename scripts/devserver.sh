#!/usr/bin/env bash
# Builds the development game server and runs it; arguments go to `quenmark-devserver`
# (see `--help`).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build-quiet.sh" quenmark-devserver
# The packaged content of this checkout, unless the user names a folder.
defaults=(--data "$root/content")
for arg in "$@"; do
  case "$arg" in --data|--data=*) defaults=() ;; esac
done
exec "$root/build/release/devserver/quenmark-devserver" "${defaults[@]}" "$@"
