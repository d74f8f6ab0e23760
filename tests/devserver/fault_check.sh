#!/usr/bin/env bash
# The development server's process refuses faults it cannot carry out, each with its reason and
# exit 2, and starts with good ones. Usage: fault_check.sh QUENMARK_DEVSERVER CONTENT_DIR
set -uo pipefail
server=$1
content=$2
fail=0
refused() {  # PATTERN FAULT
  local out code
  out=$(timeout 20 "$server" --data "$content" --db :memory: --port 0 --fault "$2" 2>&1)
  code=$?
  if [ "$code" -ne 2 ] || ! grep -qE -- "$1" <<<"$out"; then
    echo "FAIL: --fault $2 -> exit $code (want 2 and \"$1\"): $out"
    fail=1
  fi
}
refused 'status:0: a status is an HTTP status code from 100 to 599' 1_issue.php=status:0
refused 'a status is an HTTP status code' 1_issue.php=status:99999
refused 'delay:5x: a delay is a whole number of milliseconds' 1_issue.php=delay:5x
refused 'a delay is a whole number of milliseconds' 1_issue.php=delay:-5
refused 'result:x:y: a result and an error number are whole numbers' 1_issue.php=result:x:y
refused 'the server has no page "9_nothing.php"' 9_nothing.php=framing
refused 'the kinds are delay:MS' 1_issue.php=explode
refused 'quenmark-devserver: .*' --no-such-option
# Good faults: the server starts and serves.
log=$(mktemp)
"$server" --data "$content" --db :memory: --port 0 --fault 1_issue.php=status:503 --fault 2_signup.php=result:1:42 \
  --fault 3_app_login.php=delay:10 >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do grep -q "serving" "$log" && break; sleep 0.1; done
if ! grep -q "serving http://127.0.0.1:" "$log"; then
  echo "FAIL: good faults did not start the server: $(cat "$log")"
  fail=1
fi
kill "$pid"
wait "$pid"
rm -f "$log"
[ "$fail" -eq 0 ] && echo "faults: ok"
exit "$fail"
