#!/usr/bin/env bash
# Soak of whole matches between two computer seats: every seed plays to game over with the match's
# invariants checked after every change. By default under AddressSanitizer and UndefinedBehaviorSanitizer
# (with leak detection); the release preset runs many more seeds in the same time.
#   bash tools/soak_self_play.sh                    # 1,000 seeds from 100, asan preset
#   bash tools/soak_self_play.sh 50 2000            # 50 seeds from 2000
#   bash tools/soak_self_play.sh 15000 100 release  # 15,000 seeds from 100, release preset
# Builds the preset's controller tests with -j2 (the machine is shared) and runs the soak test.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-1000}"
first="${2:-100}"
preset="${3:-asan}"
case "$preset" in
  asan | release | dev) ;;
  *) echo "unknown preset: $preset (asan, release or dev)" >&2; exit 2 ;;
esac
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
cmake --build "build/$preset" -j2 --target quorvane_controller_tests
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  QUORVANE_SOAK_SEEDS="$seeds" QUORVANE_SOAK_FIRST_SEED="$first" \
  "build/$preset/tests/quorvane_controller_tests" --gtest_filter='SelfPlaySoak.*'
