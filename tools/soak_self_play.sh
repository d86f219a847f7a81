#!/usr/bin/env bash
# Soak of whole matches between two computer seats under AddressSanitizer and UndefinedBehaviorSanitizer:
# every seed plays to game over with the match's invariants checked after every change.
#   bash tools/soak_self_play.sh            # 1,000 seeds from 100
#   bash tools/soak_self_play.sh 50 2000    # 50 seeds from 2000
# Builds the asan preset's controller tests with -j2 (the machine is shared) and runs the soak test.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-1000}"
first="${2:-100}"
[ -f build/asan/build.ninja ] || cmake --preset asan
cmake --build build/asan -j2 --target quorvane_controller_tests
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
  QUORVANE_SOAK_SEEDS="$seeds" QUORVANE_SOAK_FIRST_SEED="$first" \
  build/asan/tests/quorvane_controller_tests --gtest_filter='SelfPlaySoak.*'
