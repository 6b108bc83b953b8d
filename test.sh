#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a release
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer; then each
# fuzz harness for a minute on its corpus (clang builds them). At the end it
# prints how long each phase took.
set -euo pipefail
cd "$(dirname "$0")"

phases=()
phase_start=$SECONDS
# Runs one phase (its name, then the command) and notes its time.
phase() {
  local name=$1
  shift
  local start=$SECONDS status=0
  "$@" || status=$?
  phases+=("$(printf '%-34s %4d s' "$name" $((SECONDS - start)))$([ $status -eq 0 ] || echo '  FAILED')")
  return $status
}
report() {
  echo
  echo "Phases:"
  printf '  %s\n' "${phases[@]}"
  printf '  %-34s %4d s\n' "total" $((SECONDS - phase_start))
}
trap report EXIT

phase "set-up" scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

phase "release: configure and build" scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
phase "release: tests" ctest --test-dir build --output-on-failure -j2

phase "sanitizers: configure and build" scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DMASSSPRING_SANITIZE=ON -DMASSSPRING_BENCHMARKS=OFF
# Tests labelled slow (the reference on hundreds of random scenes) run in the
# release build only, and so does the install test: the package is made from
# the release build, and the sanitized programs it would run from the prefix
# are run on every sample by the tool's and the window's own tests.
phase "sanitizers: tests" ctest --test-dir build-sanitize --output-on-failure -j2 -LE 'slow|install'

if command -v clang++-14 >/dev/null; then
  phase "fuzz: configure and build" env CC=clang-14 scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DMASSSPRING_FUZZ=ON -DMASSSPRING_TESTS=OFF -DMASSSPRING_BENCHMARKS=OFF
  # The harnesses are independent: one a core.
  phase "fuzz: harnesses" ctest --test-dir build-fuzz --output-on-failure -L fuzz -j2
else
  echo "clang++-14 missing: the fuzz harnesses were not run"
fi
