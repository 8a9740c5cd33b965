#!/usr/bin/env bash
# Builds the fuzz target (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# fuzzes the plug-in for SECONDS (default 120) from the seed corpus and the regression inputs.
# New inputs go to build/fuzz/corpus, never into the repository. An input that finds a fault is
# written to build/fuzz/crash-*, and the run fails: replay it with
#   build/fuzz/bin/drover-fuzz build/fuzz/crash-...
# mend the fault, and add the input to tools/chaos/regressions/ (the suites replay it).
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target drover-fuzz
mkdir -p build/fuzz/corpus
inputs=(tools/chaos/corpus)
[[ -d tools/chaos/regressions ]] && inputs+=(tools/chaos/regressions)
cd build/fuzz
exec bin/drover-fuzz -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$PWD/" corpus "${inputs[@]/#/../../}"
