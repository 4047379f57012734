#!/usr/bin/env bash
# Runs the benchmarks that hold the program to its hand-written baselines
# (bench/sql, bench/sql/second and bench/sql/third), one after the other,
# each on both passes (the shop never analyzed, then analyzed), and prints
# their checks and figures: the program / the fastest baseline, min and
# median.
#
#   tools/bench-baselines.sh [--build DIR] [--out DIR] [bench ...]
#
# DIR defaults to build (configured with -DHV_BENCH=ON); each benchmark's
# whole output goes to OUT/<bench>.log (default bench-logs). Without
# names, every one: finance_ledger audit_flow stocktake stock_ledger
# manu_order demand_wizard bom. HV_BENCH_ROUNDS sets the rounds (default 7).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build
OUT=bench-logs
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --out) OUT="$2"; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
BENCHES=("$@")
[ ${#BENCHES[@]} -gt 0 ] || BENCHES=(finance_ledger audit_flow stocktake stock_ledger manu_order demand_wizard bom)

mkdir -p "$OUT"
export QT_QPA_PLATFORM=offscreen
status=0
for b in "${BENCHES[@]}"; do
  exe="$BUILD/bench/bench_$b"
  [ -x "$exe" ] || { echo "$exe: not built" >&2; status=1; continue; }
  echo "== bench_$b"
  if ! "$exe" >"$OUT/bench_$b.log" 2>&1; then
    echo "bench_$b failed, see $OUT/bench_$b.log" >&2
    status=1
  fi
  # The checks, the races and their ratios; not the statement lists.
  grep -E "the same rows|DIFFERENT rows|refuse|no value|fails:|not run|no baseline| baseline | ratio |ERROR" \
    "$OUT/bench_$b.log" | grep -v "^  [ *] " || true
done
exit $status
