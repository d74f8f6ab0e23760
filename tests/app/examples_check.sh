#!/usr/bin/env bash
# Every README command line that plays an input script of examples/ runs as written (the player in place of
# scripts/play.sh, from the checkout's root): the script exists, the run exits 0 and prints no
# error or warning. Usage: examples_check.sh QUENMARK SOURCE_ROOT
set -uo pipefail
player=$1
root=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root" || exit 1
fail=0
count=0
while IFS= read -r line; do
  args=${line#*./scripts/play.sh}
  args=${args%%#*}
  count=$((count + 1))
  folder="$work/p$count"
  # A script on a returning account (`--persistent NAME`): the README's set-up line for NAME
  # (`--persistent NAME --autoplay ...`) plays into a seed folder once, and each script runs on a
  # fresh copy of it.
  if [[ $args =~ --persistent[[:space:]]+([^[:space:]]+) ]]; then
    name=${BASH_REMATCH[1]}
    args=${args/--persistent $name/}
    if [ ! -d "$work/seed-$name" ]; then
      setup=$(grep -E "^\s+\./scripts/play\.sh --persistent $name --autoplay" README.md | head -n 1)
      setup=${setup#*./scripts/play.sh --persistent $name}
      setup=${setup%%#*}
      # shellcheck disable=SC2086
      "$player" --data "$root/content" --persistent "$work/seed-$name" $setup >/dev/null 2>&1 ||
        { echo "FAIL: the set-up run of $name"; fail=1; }
    fi
    cp -r "$work/seed-$name" "$folder"
  fi
  # shellcheck disable=SC2086
  out=$("$player" --data "$root/content" --persistent "$folder" $args 2>&1)
  code=$?
  if [ "$code" -ne 0 ] || grep -qE '^(error|warning): ' <<<"$out"; then
    echo "FAIL: ./scripts/play.sh$args -> exit $code"
    grep -E '^(error|warning): ' <<<"$out" | head -n 5 | sed 's/^/    /'
    fail=1
  fi
done < <(grep -E '^\s+\./scripts/play\.sh .*--input examples/' README.md)
if [ "$count" -eq 0 ]; then
  echo "FAIL: no README command line plays an input script"
  fail=1
fi
[ "$fail" -eq 0 ] && echo "$count example command lines: ok"
exit "$fail"
