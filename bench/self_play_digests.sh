#!/usr/bin/env bash
# Plays seeded matches of two computer seats with the release preset and writes, per seed, whether it
# ended, the winner, the cycles and the digest of its action log; given a file written before, compares
# the two and says which seeds differ.
#   bash bench/self_play_digests.sh out.tsv                 # 200 seeds from 1
#   bash bench/self_play_digests.sh out.tsv before.tsv      # and compare with an earlier run
#   SEEDS=50 FIRST=1000 bash bench/self_play_digests.sh out.tsv
# Builds with -j3. Exit status 1 when the runs differ or a seed did not end.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?output file}"
before="${2:-}"
[ -f build/release/build.ninja ] || cmake --preset release
cmake --build build/release -j3 --target quorvane_self_play_digests
status=0
QT_QPA_PLATFORM=offscreen build/release/bench/quorvane_self_play_digests "${SEEDS:-200}" "${FIRST:-1}" >"$out" ||
  status=1
echo "$(wc -l <"$out") seeds written to $out"
if [ -n "$before" ]; then
  if diff "$before" "$out" >/dev/null; then
    echo "same matches as $before"
  else
    echo "seeds that differ from $before:"
    diff "$before" "$out" | grep '^>' | cut -f1 | tr -d '> ' | tr '\n' ' '
    echo
    status=1
  fi
fi
exit "$status"
