#!/usr/bin/env bash
# What a clean configure, build and run of the whole test suite cost, in
# CPU-seconds (user + system of every process, the throwaway database
# servers of the tests included), measured with /usr/bin/time.
#
#   tools/measure-build.sh [-j JOBS] [--no-ccache] [--dir DIR] [-G GENERATOR]
#
# JOBS defaults to the number of processors (build and ctest alike). On
# processors that share their cores the same work costs more CPU-seconds
# the more jobs run at once: -j 2 measures what a 2-core machine spends. The
# build goes into DIR (default build-measure), which is removed first; the
# output of each phase is kept there (measure-configure.log, ...-build.log,
# ...-suite.log).
# --no-ccache builds without the compiler cache, as a first build does.
# The suite runs as test.sh runs it: with huge pages set aside for its
# database servers where the machine allows when HV_HUGE_PAGES=1 is set,
# without them otherwise (tools/huge-pages.sh).
# -G GENERATOR builds with another generator than ninja, the one setup.sh
# uses (make, for one, starts cmake processes for every line it prints and
# every target's dependencies: about 1.6 CPU-seconds a target more).
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=$(nproc)
DIR=build-measure
CCACHE=1
GENERATOR=Ninja
while [ $# -gt 0 ]; do
  case "$1" in
    -j) JOBS="$2"; shift 2 ;;
    -j*) JOBS="${1#-j}"; shift ;;
    --no-ccache) CCACHE=0; shift ;;
    --dir) DIR="$2"; shift 2 ;;
    -G) GENERATOR="$2"; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done

[ "$CCACHE" = 1 ] || export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen
rm -rf "$DIR"
mkdir -p "$DIR"
# Each phase's output stays beside the build: DIR/measure-PHASE.log.
OUT=$(cd "$DIR" && pwd)

# Debian's interpreter runs the reaper where there is one: a version
# manager's shim for python3 (pyenv) costs a second and a half of CPU a start,
# which would count in each phase.
PYTHON=python3
[ -x /usr/bin/python3 ] && PYTHON=/usr/bin/python3

PIN=()
CPUS="every processor"
if [ "$JOBS" -lt "$(nproc)" ] && command -v taskset >/dev/null; then
  PIN=(taskset -c "0-$((JOBS - 1))")
  CPUS="processors 0-$((JOBS - 1))"
fi

# One phase under /usr/bin/time: user and system seconds, wall seconds.
phase() {
  local name=$1
  shift
  local rc=0
  /usr/bin/time -f "%U %S %e" -o "$OUT/measure-$name.time" "${PIN[@]}" "$PYTHON" tools/reap.py "$@" >"$OUT/measure-$name.log" 2>&1 || rc=$?
  if [ $rc -ne 0 ]; then
    tail -40 "$OUT/measure-$name.log" >&2
    echo "$name failed (exit $rc)" >&2
  fi
  return $rc
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
phase configure cmake -S . -B "$DIR" ${GENERATOR:+-G "$GENERATOR"} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHV_TESTS=ON
phase build cmake --build "$DIR" -j"$JOBS"
suite_rc=0
phase suite tools/huge-pages.sh "$JOBS" ctest --test-dir "$DIR" -j"$JOBS" --output-on-failure || suite_rc=$?
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The test programs that took longest (wall seconds, from ctest's own record).
if [ -f "$DIR/Testing/Temporary/CTestCostData.txt" ]; then
  echo "longest tests (wall s):"
  awk 'NF == 3 { printf "  %-28s %8.1f\n", $1, $3 }' "$DIR/Testing/Temporary/CTestCostData.txt" | sort -k2 -rn | head -8
fi
awk -v gen="${GENERATOR:-default generator}" -v load1="$load_before" -v load2="$load_after" -v jobs="$JOBS" -v cpus="$CPUS" -v cc="$CCACHE" '
  FNR == 1 { order[++k] = FILENAME }
  { user[FILENAME] = $1; sys[FILENAME] = $2; wall[FILENAME] = $3; n = split(FILENAME, p, "/"); sub(/^measure-/, "", p[n]); sub(/\.time$/, "", p[n]); name[FILENAME] = p[n] }
  END {
    printf "%-10s %10s %10s %10s %10s\n", "phase", "user s", "system s", "CPU s", "wall s"
    for (i = 1; i <= k; i++) {
      f = order[i]
      cpu = user[f] + sys[f]; tu += user[f]; ts += sys[f]; tw += wall[f]
      printf "%-10s %10.1f %10.1f %10.1f %10.1f\n", name[f], user[f], sys[f], cpu, wall[f]
    }
    printf "%-10s %10.1f %10.1f %10.1f %10.1f\n", "total", tu, ts, tu + ts, tw
    printf "CPU-seconds: %.0f (%s, jobs %s on %s, ccache %s, load average %s before, %s after)\n", tu + ts, gen, jobs, cpus, cc ? "on" : "off", load1, load2
  }' "$OUT/measure-configure.time" "$OUT/measure-build.time" "$OUT/measure-suite.time"
exit $suite_rc
