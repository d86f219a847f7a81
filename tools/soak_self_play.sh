#!/usr/bin/env bash
# Soak of whole matches between two computer seats: every seed plays to game over with the match's
# invariants checked after every change. By default under AddressSanitizer and UndefinedBehaviorSanitizer
# (with leak detection); the release preset runs many more seeds in the same time.
#   bash tools/soak_self_play.sh                    # 1,000 seeds from 100, asan preset
#   bash tools/soak_self_play.sh 50 2000            # 50 seeds from 2000
#   bash tools/soak_self_play.sh 15000 100 release  # 15,000 seeds from 100, release preset
# Builds the preset's controller tests with -j2 (the machine is shared) and runs the soak test in chunks of
# SOAK_CHUNK seeds (default 100), SOAK_JOBS chunks at a time (default 1), so that a crash ends one chunk
# only. A chunk that fails is played again seed by seed, and each failing seed is named with what it did:
# a crash, broken invariants, a hang (no game over within the cycle bound) or a leak. The last line sums it
# up; the exit status is 1 when any seed failed. The logs of failures stay in build/<preset>/soak/.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-1000}"
first="${2:-100}"
preset="${3:-asan}"
chunk="${SOAK_CHUNK:-100}"
jobs="${SOAK_JOBS:-1}"
case "$preset" in
  asan | release | dev) ;;
  *) echo "unknown preset: $preset (asan, release or dev)" >&2; exit 2 ;;
esac
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
cmake --build "build/$preset" -j2 --target quorvane_controller_tests
program="build/$preset/tests/quorvane_controller_tests"
logs="build/$preset/soak"
rm -rf "$logs"
mkdir -p "$logs"

# Plays `count` seeds from `from` in one process; its output goes to $logs/<from>-<count>.log and a file
# .status beside it holds the exit status.
play() {
  local from="$1" count="$2" log="$logs/$1-$2.log"
  local status=0
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
    QUORVANE_SOAK_SEEDS="$count" QUORVANE_SOAK_FIRST_SEED="$from" \
    "$program" --gtest_filter='SelfPlaySoak.*' >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}

# What one seed's log shows: "passed", or the ways it failed.
verdict() {
  local log="$1" status
  status="$(cat "$log.status")"
  local what=()
  grep -q "LeakSanitizer: detected memory leaks" "$log" && what+=(leak)
  grep -q "still running after" "$log" && what+=(hang)
  grep -qE "^seed [0-9]+:$" "$log" && what+=(invariants)
  if [ "$status" != 0 ] && ! grep -q "^\[  FAILED  \]" "$log" && [ "${#what[@]}" = 0 ]; then
    what+=(crash)
  fi
  grep -qE "ERROR: AddressSanitizer|runtime error:" "$log" && what+=(crash)
  [ "$status" != 0 ] && [ "${#what[@]}" = 0 ] && what+=(failed)
  if [ "${#what[@]}" = 0 ]; then echo passed; else echo "${what[*]}"; fi
}

start=$SECONDS
running=0
for ((from = first; from < first + seeds; from += chunk)); do
  count=$((first + seeds - from < chunk ? first + seeds - from : chunk))
  play "$from" "$count" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0 crashes=0 hangs=0 broken=0 leaks=0
for status in "$logs"/*.log.status; do
  log="${status%.status}"
  if [ "$(cat "$status")" = 0 ] && [ "$(verdict "$log")" = passed ]; then
    rm -f "$log" "$status"  # a chunk's log is some 50 MB
    continue
  fi
  range="$(basename "$log" .log)"
  from="${range%-*}"
  count="${range#*-}"
  named=$failed
  for ((seed = from; seed < from + count; seed++)); do
    play "$seed" 1
    what="$(verdict "$logs/$seed-1.log")"
    [ "$what" = passed ] && { rm -f "$logs/$seed-1.log" "$logs/$seed-1.log.status"; continue; }
    echo "seed $seed: $what (build/$preset/soak/$seed-1.log)"
    failed=$((failed + 1))
    [[ "$what" == *crash* ]] && crashes=$((crashes + 1))
    [[ "$what" == *hang* ]] && hangs=$((hangs + 1))
    [[ "$what" == *invariants* ]] && broken=$((broken + 1))
    [[ "$what" == *leak* ]] && leaks=$((leaks + 1))
  done
  if [ "$failed" = "$named" ]; then
    echo "seeds $from to $((from + count - 1)): $(verdict "$log") together, every seed alone passes ($log)"
    failed=$((failed + 1))
  fi
done
echo "soak ($preset): $seeds seeds from $first in $((SECONDS - start)) s: $failed failed" \
  "($crashes crashed, $broken broke invariants, $hangs hung, $leaks leaked)"
[ "$failed" = 0 ]
