#!/usr/bin/env bash
# The same inputs give the same trace with the machine loaded: the Google and Apple sign-ins
# (their outcomes come from the service thread), the road and examples/shop.txt (its ads too)
# each play in several copies at once, and every copy must print one trace hash.
# Usage: loaded_check.sh QUENMARK SOURCE_ROOT [COPIES]
set -uo pipefail
player=$1
root=$2
copies=${3:-6}
work=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$root" || exit 1
fail=0

hash_of() { sed -n 's/^summary: .*, trace \([0-9a-f]\{16\}\)$/\1/p' "$1"; }

# Plays `copies` runs of the arguments at once, each on its own copy of folder $1 (empty: a
# fresh folder); $2 names the case.
loaded() {
  local from=$1 name=$2 i
  shift 2
  for ((i = 0; i < copies; i++)); do
    local folder="$work/$name.$i"
    if [ -n "$from" ]; then cp -a "$from" "$folder"; fi
    "$player" --data "$root/content" --persistent "$folder" "$@" </dev/null >"$folder.log" 2>&1 &
  done
  wait
  local hashes
  hashes=$(for ((i = 0; i < copies; i++)); do hash_of "$work/$name.$i.log"; done | sort | uniq -c)
  if [ "$(wc -l <<<"$hashes")" -ne 1 ] || [ -z "$(hash_of "$work/$name.0.log")" ]; then
    echo "FAIL: $name: $copies copies at once gave these trace hashes (count, hash):"
    sed 's/^/    /' <<<"$hashes"
    fail=1
  else
    echo "$name: one hash in $copies copies ($(hash_of "$work/$name.0.log"))"
  fi
}

for account in google apple; do
  for outcome in ok fail; do
    loaded "" "signin-$account-$outcome" --signin "$account" --signin-outcome "$outcome" -n 700
  done
done

# The road (its requests to the server go out in runs of several), whose account past chapter 1
# is the shop's, as the README's set-up.
loaded "" road --autoplay
if ! grep -q '^summary: ' "$work/road.0.log"; then
  echo "FAIL: the road did not end"
  tail -n 5 "$work/road.0.log"
  exit 1
fi
loaded "$work/road.0" shop -n 1800 --input examples/shop.txt
exit "$fail"
