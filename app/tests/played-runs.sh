#!/usr/bin/env bash
# A new game played by taps only, through the shipped input scripts.
#   first-run: an empty data folder, the loading bar filling, the first chapter's
#     tutorial tapped to its end, then the mall serving and earning; only the
#     allowed error lines.
#   quit-and-continue: the played chapter quit mid-way by the script, continued
#     an hour later by the clock with the offline revenue offered and collected
#     by a tap, offered only once, and every save read by the platform's
#     serializer (Mono).
# Usage: played-runs.sh CASE PLAZA WORKDIR SCRIPTS INTEROP_SOURCE
set -u
case_=$1
plaza=$2
work=$3
scripts=$4
interop=$5
rm -rf "$work"
mkdir -p "$work"
allowed=$(dirname "$0")/allowed-errors.sh
out=
fail() {
  printf '%s\n' "$out"
  echo "FAIL: $*"
  exit 1
}
# Field N ("gold", "served", "time scale") of the minute line of minute M.
minute() {
  printf '%s\n' "$out" | grep -E "^\[00:$(printf %02d "$1"):00\] " |
    sed -nE "s/.*[ ,]$2 ([0-9.]+),.*/\1/p; s/.* ([0-9]+) $2, .*/\1/p" | head -1
}
# The platform's reader of the save: it must be named as the game's library.
mono_check() {
  if [ ! -e "$work/PlazaKeeper.exe" ]; then
    command -v mcs >/dev/null && command -v mono >/dev/null || {
      echo "skip: Mono (mcs and mono) is not installed; scripts/setup installs it"
      exit 0
    }
    mcs -nologo -r:System.Numerics.dll -out:"$work/PlazaKeeper.exe" "$interop" || fail "the reader did not compile"
  fi
  mono "$work/PlazaKeeper.exe" check "$work/data/PlayerData.data" 2>&1
}
run() {
  out=$(bash "$allowed" "$plaza" --data-dir "$work/data" "$@")
  [ $? -eq 0 ] || fail "plaza $*"
}

case "$case_" in
  first-run)
    run --seconds 600 --script "$scripts/first-run.txt" --report "$work/report.json"
    save=$(mono_check) || fail "Mono could not read the save: $save"
    printf '%s\n' "$save" | grep -q " guide=5 " || fail "the tutorial did not end: $save"
    printf '%s\n' "$out" | grep -qE "^plaza: 00:00:0[0-9] loading bar Loading\.\.\.99%$" || fail "no loading bar was shown"
    printf '%s\n' "$out" | grep -qE "^plaza: 00:0[0-9]:[0-9]{2} tutorial over$" || fail "no tutorial end was shown"
    for m in 2 3 4 5 6 7 8 9; do
      [ "$(minute $((m + 1)) gold)" -gt "$(minute "$m" gold)" ] || [ "$(minute $((m + 2)) gold)" -gt "$(minute "$m" gold)" ] ||
        fail "gold stood still after minute $m"
    done
    [ "$(minute 10 served)" -gt "$(minute 2 served)" ] || fail "nobody was served after the tutorial"
    grep -qE '"customersServed": [1-9][0-9]*' "$work/report.json" || fail "the report counts no service"
    echo "ok: first-run, the tutorial ended, gold $(minute 2 gold) to $(minute 10 gold), $(minute 10 served) served"
    ;;
  quit-and-continue)
    # The first run: the tutorial, half a minute of play, then the script's quit.
    { cat "$scripts/first-run.txt"; echo "90 quit"; } >"$work/quit.txt"
    run --epoch 2026-03-01T09:00:00 --seconds 600 --script "$work/quit.txt"
    printf '%s\n' "$out" | grep -q "ran 00:01:30 of game time" || fail "the script's quit did not end the run"
    first=$(mono_check) || fail "Mono could not read the first save: $first"
    printf '%s\n' "$first" | grep -q " guide=5 played=90$" || fail "the first save: $first"
    gold1=$(printf '%s\n' "$first" | sed -nE 's/^chapter 1: gold=([0-9]+) .*/\1/p')

    # An hour later by the clock: the offline window holds the game still
    # until its collect button is tapped, then the mall runs on.
    run --epoch 2026-03-01T10:00:00 --seconds 200 --script "$scripts/collect-offline.txt" --report "$work/report.json"
    [ "$(minute 1 'time scale')" = 0 ] || fail "the offline revenue was not offered"
    [ "$(minute 1 gold)" = "$gold1" ] || fail "the second run did not continue the first's gold $gold1"
    [ "$(minute 2 'time scale')" = 1 ] && [ "$(minute 3 'time scale')" = 1 ] || fail "the game did not run on"
    paid=$(($(minute 2 gold) - $(minute 1 gold)))
    sales=$(($(minute 3 gold) - $(minute 2 gold)))
    [ "$paid" -gt $((20 * sales)) ] || fail "an hour away paid $paid, a minute of sales $sales"
    second=$(mono_check) || fail "Mono could not read the second save: $second"
    played=$(sed -nE 's/.*"playGameTime": ([0-9]+).*/\1/p' "$work/report.json")
    printf '%s\n' "$second" | grep -q " guide=5 played=$played$" || fail "the second save: $second (played $played)"
    [ "$played" -gt 90 ] || fail "the play time did not add up: $played"
    gold2=$(printf '%s\n' "$second" | sed -nE 's/^chapter 1: gold=([0-9]+) .*/\1/p')
    # What the tutorial bought (stars, the first shop's level and seat) is kept.
    bought() { printf '%s\n' "$1" | sed -nE 's/^chapter 1: gold=[0-9]+ (stars=.* worker=[0-9]+) .*/\1/p'; }
    [ -n "$(bought "$first")" ] && [ "$(bought "$second")" = "$(bought "$first")" ] ||
      fail "the chapter's progress changed: '$(bought "$first")' then '$(bought "$second")'"
    [ "$gold2" -ge "$(minute 3 gold)" ] || fail "the saved gold $gold2 is below the last minute's"

    # Continued ten seconds after that run's clock: nothing is offered again.
    run --epoch 2026-03-01T10:03:30 --seconds 70
    [ "$(minute 1 'time scale')" = 1 ] || fail "the offline revenue was offered again"
    third=$(mono_check) || fail "Mono could not read the third save: $third"
    printf '%s\n' "$third" | grep -q " guide=5 played=$((played + 70))$" || fail "the third save: $third"
    echo "ok: quit-and-continue, $paid gold for the hour away, $((played + 70)) s played"
    ;;
  *) fail "unknown case $case_" ;;
esac
