#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer),
# fuzzes the plug-in for SECONDS (default 120) from the seed corpus and the regression inputs, then
# the ranch book's reader for BOOK_SECONDS (default 30) from tools/chaos/book-corpus (build/fuzz/
# book-corpus for new inputs; a fault is written as build/fuzz/book-crash-*, replayed with
# build/fuzz/bin/drover-fuzz-book FILE).
# New inputs go to build/fuzz/corpus, never into the repository. An input that finds a fault is
# written to build/fuzz/crash-*, and the run fails: replay it with
#   build/fuzz/bin/drover-fuzz build/fuzz/crash-...
# mend the fault, and add the input to tools/chaos/regressions/ (the suites replay it).
# Usage: fuzz.sh [SECONDS [BOOK_SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-120}
book_seconds=${2:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target drover-fuzz drover-fuzz-book
mkdir -p build/fuzz/corpus build/fuzz/book-corpus
inputs=(tools/chaos/corpus)
[[ -d tools/chaos/regressions ]] && inputs+=(tools/chaos/regressions)
cd build/fuzz
bin/drover-fuzz-book -max_total_time="$book_seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$PWD/book-" book-corpus ../../tools/chaos/book-corpus
exec bin/drover-fuzz -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$PWD/" corpus "${inputs[@]/#/../../}"
