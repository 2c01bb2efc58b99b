#!/usr/bin/env bash
# plaza against a hostile user: bad arguments, two copies, a full disk, kill -9,
# damaged and locked files, a FIFO, a script through a pipe, a missing bundle.
# Usage: hostile-runs.sh CASE PLAZA WORKDIR [CONTENT_DIR]
set -u
case_name=$1
plaza=$2
work=$3
content=${4:-}
rm -rf "$work"
mkdir -p "$work"
data=$work/data

fail() {
  echo "FAIL: $*"
  exit 1
}

# Runs plaza; sets rc and out (stdout and stderr together).
run() {
  out=$("$plaza" "$@" 2>&1)
  rc=$?
}

# Waits (up to 5 s) for a run in the background to write its save.
wait_for_save() {
  for _ in $(seq 100); do
    grep -q . "$data/PlayerData.data" 2>/dev/null && return
    sleep 0.05
  done
}

expect_refusal() {
  local pattern=$1
  shift
  run "$@"
  [ "$rc" -ne 0 ] || fail "'$*' was accepted"
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "'$*' printed more than one line: $out"
  [ "${#out}" -lt 200 ] || fail "'$*' printed an unreadable line: $out"
  printf '%s\n' "$out" | grep -q -- "$pattern" || fail "'$*' printed: $out"
  echo "refused: $out"
}

case $case_name in
refusals)
  expect_refusal "years 2000 to 9000" --data-dir "$data" --epoch 9999-12-31T23:59:59Z
  expect_refusal "must name a folder" --data-dir ""
  expect_refusal "whole number from 0 to 18446744073709551615" --data-dir "$data" --seed 18446744073709551616
  expect_refusal "whole number" --data-dir "$data" --seed abc
  expect_refusal "from 0 to 1e9, not '-5'" --data-dir "$data" --seconds -5
  # A damaged start-up scene is named as such, not blamed on the bundles.
  cp -r "$content" "$work/content"
  printf '{"scene": ' >"$work/content/resources/Scenes/Loading.json"
  out=$(PLAZA_CONTENT_DIR=$work/content "$plaza" --data-dir "$data" --seconds 1 2>&1)
  rc=$?
  [ "$rc" -ne 0 ] || fail "a damaged start-up scene was accepted"
  printf '%s\n' "$out" | tail -1 | grep -q "start-up failed: the start-up scene 'Loading' was refused" ||
    fail "damaged start-up scene: $out"
  ;;
two-copies)
  "$plaza" --data-dir "$data" --seconds 4 --speed 1 --quiet >"$work/first.log" 2>&1 &
  first=$!
  wait_for_save
  expect_refusal "another copy of the game is running on it" --data-dir "$data" --seconds 1
  wait "$first" || fail "the first copy failed: $(cat "$work/first.log")"
  grep -q "save: chapter 1, 4 s played" "$work/first.log" || fail "first copy: $(cat "$work/first.log")"
  ;;
full-disk)
  run --data-dir "$data" --seconds 30 --quiet
  [ "$rc" -eq 0 ] || fail "first run: $out"
  # No write may grow a file past 4 KB (a save is larger): every save write fails
  # as on a full disk. SIGXFSZ is ignored so the write reports the error instead.
  out=$(trap '' XFSZ; ulimit -f 4; "$plaza" --data-dir "$data" --seconds 30 --quiet 2>&1)
  rc=$?
  echo "$out"
  [ "$rc" -ne 0 ] || fail "a run whose save failed exited 0"
  printf '%s\n' "$out" | grep -q "plaza: the save could not be written: .*File too large" || fail "no reason given"
  printf '%s\n' "$out" | grep -q "save: not written; the disk still holds chapter 1, 30 s played" ||
    fail "the summary claims a save the disk does not hold"
  run --data-dir "$data" --seconds 30 --quiet
  [ "$rc" -eq 0 ] || fail "third run: $out"
  printf '%s\n' "$out" | grep -q "save: chapter 1, 60 s played" || fail "the last save on disk was not continued: $out"
  ;;
kill-9)
  runs=${PLAZA_KILL_RUNS:-50}
  mkdir -p "$data"
  for i in $(seq "$runs"); do
    [ "$i" -eq "$runs" ] && touch "$work/last-start" && sleep 0.02
    # A leftover of an old interrupted write: its disappearance shows the run is past
    # its start, where the killed runs' own leftovers go too.
    planted=$data/.PlayerData.data.tmp1_$i
    touch -d '1 hour ago' "$planted"
    "$plaza" --data-dir "$data" --seconds 100000 --quiet >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      [ -e "$planted" ] || break
      sleep 0.02
    done
    [ -e "$planted" ] && fail "run $i did not clear an old temporary"
    sleep "0.$((RANDOM % 20))"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
  done
  old=$(find "$data" -maxdepth 1 -name '.*.tmp*_*' ! -newer "$work/last-start")
  [ -z "$old" ] || fail "temporaries older than the last run: $old"
  run --data-dir "$data" --seconds 1 --quiet
  [ "$rc" -eq 0 ] || fail "the run after the kills: $out"
  printf '%s\n' "$out" | grep -q "save: chapter 1," || fail "the save after the kills: $out"
  ;;
prefs)
  mkdir -p "$data"
  head -c 5000 /dev/urandom >"$data/prefs.sqlite"
  run --data-dir "$data" --seconds 2 --quiet
  [ "$rc" -eq 0 ] || fail "a damaged store stopped the game: $out"
  ls "$data"/prefs.sqlite.corrupt-* >/dev/null 2>&1 || fail "the damaged store was not moved aside"
  python3 - "$data/prefs.sqlite" "$work/locked" <<'PY' &
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("BEGIN EXCLUSIVE")
open(sys.argv[2], "w").close()
time.sleep(8)
PY
  holder=$!
  for _ in $(seq 50); do
    [ -e "$work/locked" ] && break
    sleep 0.1
  done
  run --data-dir "$data" --seconds 2 --quiet
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  [ "$rc" -eq 0 ] || fail "a locked store stopped the game: $out"
  printf '%s\n' "$out" | grep -q "save: chapter 1, 4 s played" || fail "locked store run: $out"
  [ "$(ls "$data"/prefs.sqlite.corrupt-* | wc -l)" -eq 1 ] || fail "a locked store was moved aside"
  ;;
sighup)
  # A closed terminal ends the run with the final save, as SIGINT and SIGTERM do.
  "$plaza" --data-dir "$data" --seconds 100 --speed 1 --quiet >"$work/run.log" 2>&1 &
  pid=$!
  wait_for_save
  sleep 1.5
  kill -HUP "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" -eq 0 ] || fail "rc $rc after SIGHUP: $(cat "$work/run.log")"
  grep -q "save: chapter 1, [1-9] s played" "$work/run.log" || fail "no final save: $(cat "$work/run.log")"
  ;;
fifo-and-pipe)
  mkdir -p "$data"
  mkfifo "$data/PlayerData.data"
  out=$(timeout 60 "$plaza" --data-dir "$data" --seconds 2 --quiet --script <(printf '1 tap 360 640\n1.5 quit\n') 2>&1)
  rc=$?
  [ "$rc" -eq 0 ] || fail "a FIFO save or a piped script: rc $rc: $out"
  printf '%s\n' "$out" | grep -q "ran 00:00:01 of game time" || fail "the piped script did not end the run: $out"
  [ -p "$(ls -d "$data"/PlayerData.data.corrupt-* | head -1)" ] || fail "the FIFO was not moved aside"
  ;;
idle-without-screen)
  # A packed copy without the idle screen's bundle.
  cp -r "$content" "$work/content"
  rm "$work/content/streaming/AllAssetBundles/Andriod/hanguppanel.ab"
  printf '# a tap after minute 11\n670 tap 360 640\n' >"$work/tap.txt"
  out=$(PLAZA_CONTENT_DIR=$work/content "$plaza" --data-dir "$data" --seconds 900 --skip-tutorial \
    --script "$work/tap.txt" 2>&1)
  rc=$?
  echo "$out" | grep -v '^\[Error\]' | tail -8
  [ "$rc" -eq 0 ] || fail "rc $rc"
  printf '%s\n' "$out" | grep -q "^\[00:11:00\].*time scale 1," || fail "the slow speed held at minute 11"
  printf '%s\n' "$out" | grep -q "^\[00:15:00\].*time scale 1," || fail "the run did not end at time scale 1"
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
