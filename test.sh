#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a release
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer; then each
# fuzz harness for a minute on its corpus (clang builds them).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j2

scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMASSSPRING_SANITIZE=ON -DMASSSPRING_BENCHMARKS=OFF
# Tests labelled slow (the reference on hundreds of random scenes) run in the
# release build only.
ctest --test-dir build-sanitize --output-on-failure -j2 -LE slow

if command -v clang++-14 >/dev/null; then
  CC=clang-14 scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DMASSSPRING_FUZZ=ON -DMASSSPRING_TESTS=OFF -DMASSSPRING_BENCHMARKS=OFF
  ctest --test-dir build-fuzz --output-on-failure -L fuzz
else
  echo "clang++-14 missing: the fuzz harnesses were not run"
fi
