#!/usr/bin/env bash
# Installs what is needed, builds Rallybox and runs every test: once in the normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer, beside which the fuzzers are built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "${RBX_SKIP_INSTALL:-}" != "1" ]; then
  bash "$root/scripts/install-deps.sh"
fi
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

# A private sound server with a null sink, so the end-to-end audio tests have a real output device;
# stopped at the end, also after a failed build, only when it was started here.
source "$root/scripts/private-pulse.sh"
trap stop_private_pulse EXIT
start_private_pulse || echo "warning: no private PulseAudio server; device tests will be skipped"

status=0
# Each checking stage's output is also kept, so that the end of the log, which is all a CI page
# may show, names what failed and why.
logs="$(mktemp -d /tmp/rbx-test-logs.XXXXXX)"
trap 'stop_private_pulse; rm -rf "$logs"' EXIT
failed=()
stage() { # stage NAME COMMAND...: runs it, its output to the log as well; a failure is noted
  local name="$1"
  shift
  if ! "$@" 2>&1 | tee "$logs/stage.log"; then
    cp "$logs/stage.log" "$logs/failed-${#failed[@]}.log"
    failed+=("$name")
    status=1
  fi
}
# Every fuzzer is built (not run) beside the sanitizer build, so that none of them rots unseen:
# clang with the fuzzer's coverage and the sanitizers, the fuzz targets only.
fuzzer_build() {
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/Fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DRBX_BUILD_FUZZ=ON -DRBX_BUILD_TESTS=OFF -DRBX_WARNINGS_AS_ERRORS=ON >/dev/null &&
    CCACHE_DIR="${CCACHE_DIR:-$root/.ccache}" cmake --build "$root/build/Fuzz" --parallel "$jobs" \
      --target rbx_fuzzers
}
# The scripts keep the user's things: their sound server, their shows.
echo "=== Scripts check"
stage "scripts check" bash "$root/scripts/scripts-check.sh"
for type in RelWithDebInfo Asan; do
  echo "=== Build and test: $type"
  if [ "$type" = "RelWithDebInfo" ]; then
    bash "$root/scripts/build.sh" "$type" -DRBX_BUILD_TESTS=ON -DRBX_BUILD_BENCH=ON -DRBX_WARNINGS_AS_ERRORS=ON
    # The build as a packager installs it: into a fresh prefix, started from there.
    echo "=== Install check: $type"
    stage "install check: $type" bash "$root/scripts/install-check.sh" "$type"
  else
    bash "$root/scripts/build.sh" "$type" -DRBX_BUILD_TESTS=ON -DRBX_WARNINGS_AS_ERRORS=ON
    echo "=== Fuzzer build"
    stage "fuzzer build" fuzzer_build
  fi
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # The tests that record the real sound server's output run alone after the others: a device
  # measured while seven other test programs load every core records their stalls, not its own.
  devices='^(EngineDevices|PulseOutput)\.'
  stage "ctest: $type" ctest --test-dir "$root/build/$type" --output-on-failure -j "$jobs" --timeout 600 \
    -E "$devices"
  stage "device tests: $type" ctest --test-dir "$root/build/$type" --output-on-failure -j 1 --timeout 600 \
    -R "$devices"
  # The real program as an operator runs it: the suite on the normal build, the random-input
  # stress test on the sanitizer build.
  echo "=== Black-box: $type"
  if [ "$type" = "Asan" ]; then
    stage "stress: $type" bash "$root/scripts/blackbox.sh" Asan --stress
  else
    stage "black-box suite: $type" bash "$root/scripts/blackbox.sh" RelWithDebInfo
    # Every benchmark once, briefly, on the build an operator runs: the figures go to the log.
    echo "=== Benchmarks: $type"
    stage "benchmarks: $type" bash "$root/scripts/bench-figures.sh" "$type"
  fi
done
if [ "$status" -ne 0 ]; then
  echo "=== Failed stages: ${#failed[@]}"
  for i in "${!failed[@]}"; do
    echo "--- ${failed[$i]}"
    # A test's own failure lines, ctest's list, the suite's and the benchmarks' verdicts, errors.
    grep -E -A4 ': Failure$|^FAIL |benchmark failed|tests FAILED|^[[:space:]]+[0-9]+ - .*\(|error:' \
      "$logs/failed-$i.log" | tail -60 || tail -20 "$logs/failed-$i.log"
  done
fi
exit $status
