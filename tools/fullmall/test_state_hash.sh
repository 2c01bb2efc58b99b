#!/usr/bin/env bash
# Three plaza runs from copies of one full-mall save: seeds 7, 7 and 8. The
# report's stateHash of the first two agree; the third differs.
set -u
fullmall=$1 plaza=$2 dir=$3
rm -rf "$dir" && mkdir -p "$dir"
"$fullmall" --data-dir "$dir/mall" --chapter 1 >/dev/null || { echo "FAIL: the writer"; exit 1; }
rm -f "$dir/mall/.plaza.lock"
hash_of() {
  cp -r "$dir/mall" "$dir/run-$1-$2"
  "$plaza" --data-dir "$dir/run-$1-$2" --seconds 120 --seed "$1" --skip-tutorial --quiet \
    --epoch 2026-01-01T00:00:00Z --report "$dir/run-$1-$2.json" >/dev/null 2>&1 || { echo "FAIL: run seed $1"; exit 1; }
  sed -n 's/.*"stateHash": "\([0-9a-f]*\)".*/\1/p' "$dir/run-$1-$2.json"
}
a=$(hash_of 7 a) b=$(hash_of 7 b) c=$(hash_of 8 a)
echo "seed 7: $a, again: $b, seed 8: $c"
[ -n "$a" ] || { echo "FAIL: no stateHash in the report"; exit 1; }
[ "$a" = "$b" ] || { echo "FAIL: one seed gave two hashes"; exit 1; }
[ "$a" != "$c" ] || { echo "FAIL: seeds 7 and 8 gave one hash"; exit 1; }
echo "ok: one seed, one state hash"
