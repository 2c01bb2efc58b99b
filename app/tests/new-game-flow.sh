#!/usr/bin/env bash
# A new game run headless for ten minutes: walkers arrive and are served in
# the first minute, the served count rises in every minute (no room stops
# serving, no queue blocks), shop room 0 serves them all and the sales pay.
# Gold need not rise in every minute: a new game sends about one walker a
# minute and a sale wins only at the room's chance (70 % at first).
# Usage: new-game-flow.sh PLAZA WORKDIR
set -u
plaza=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
out=$("$plaza" --data-dir "$work/data" --seconds 600 --skip-tutorial --report "$work/report.json" 2>&1)
rc=$?
fail() {
  printf '%s\n' "$out"
  echo "FAIL: $*"
  exit 1
}
[ "$rc" -eq 0 ] || fail "plaza exited $rc"
mapfile -t lines < <(printf '%s\n' "$out" | grep -E '^\[00:[0-9]{2}:00\] ')
[ "${#lines[@]}" -eq 10 ] || fail "expected ten minute lines, got ${#lines[@]}"
prev_served=0
first_gold=
prev_gold=
for line in "${lines[@]}"; do
  gold=$(printf '%s\n' "$line" | sed -nE 's/.* gold ([0-9]+), .*/\1/p')
  served=$(printf '%s\n' "$line" | sed -nE 's/.* ([0-9]+) served, .*/\1/p')
  [ -n "$gold" ] && [ -n "$served" ] || fail "unreadable minute line: $line"
  [ "$served" -gt "$prev_served" ] || fail "nobody was served in the minute before: $line"
  # Nothing is bought in a headless run: gold never falls.
  [ -z "$prev_gold" ] || [ "$gold" -ge "$prev_gold" ] || fail "gold fell: $line"
  [ -n "$first_gold" ] || first_gold=$gold
  prev_gold=$gold
  prev_served=$served
done
[ "$gold" != "$first_gold" ] || fail "ten minutes of sales paid nothing"
report=$(cat "$work/report.json") || fail "no report"
total=$(printf '%s\n' "$report" | sed -nE 's/.*"customersServed": ([0-9]+).*/\1/p')
room0=$(printf '%s\n' "$report" | sed -nE 's/.*"ShopRoom": \[([0-9]+).*/\1/p')
[ -n "$total" ] && [ "$room0" = "$total" ] || fail "shop room 0 did not serve every customer: $report"
echo "ok: $prev_served served, gold $first_gold to $gold"
