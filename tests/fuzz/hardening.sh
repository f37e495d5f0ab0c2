#!/usr/bin/env bash
# Sanitizer build with the whole test suite under it, the core tests again over the portable byte
# scans, then a short run of every fuzz target from its seed corpus. Any crash, leak or sanitizer
# report fails.
#   tests/fuzz/hardening.sh ROOT JOBS [SECONDS_PER_TARGET]
set -euo pipefail

root=${1:?usage: hardening.sh ROOT JOBS [SECONDS]}
jobs=${2:-2}
seconds=${3:-60}
asan_dir="$root/build-asan"
fuzz_dir="$root/build-fuzz"
portable_dir="$root/build-portable"

# ZV_DROP_BUILDS=ON (CI) removes each build folder once its tests have passed, for a small disk.
drop_build() {
    if [ "${ZV_DROP_BUILDS:-OFF}" = ON ]; then
        rm -rf "$1"
    fi
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions="$root/tests/fuzz/asan.supp"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$root/tests/fuzz/lsan.supp":print_suppressions=0

# Every test, the window's too (offscreen); only the format check is left to the normal run.
echo "== sanitizer build ($asan_dir)"
cmake -S "$root" -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=ON \
    -DZV_WERROR="${ZV_WERROR:-OFF}"
cmake --build "$asan_dir" -j "$jobs"
ctest --test-dir "$asan_dir" --output-on-failure -j "$jobs" -E '^format$'
drop_build "$asan_dir"

# The portable byte scans, which x86-64 never runs otherwise (they are what ARM runs): the core
# and its tests built without the SSE2 scans, under the same sanitizers.
echo "== portable scans build ($portable_dir)"
cmake -S "$root" -B "$portable_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_SANITIZE=ON -DZV_NO_SIMD=ON \
    -DZV_GUI=OFF -DZV_WERROR="${ZV_WERROR:-OFF}"
cmake --build "$portable_dir" -j "$jobs"
ctest --test-dir "$portable_dir" --output-on-failure -j "$jobs" -E '^format$'
drop_build "$portable_dir"

echo "== fuzz build ($fuzz_dir)"
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$fuzz_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_GUI=OFF -DZV_WERROR="${ZV_WERROR:-OFF}"
# Only the targets: the libraries carry the fuzzer's instrumentation, which the tools do not link.
fuzz_targets=()
for source in "$root"/tests/fuzz/fuzz_*.cpp; do
    fuzz_targets+=("$(basename "$source" .cpp)")
done
cmake --build "$fuzz_dir" -j "$jobs" --target "${fuzz_targets[@]}"

# Each target mutates a copy of its seeds, so the committed corpus stays as it is.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()
# Runs one target into its own log and writes down how it ended.
run_target() {
    local target=$1
    local corpus="$work/$target"
    mkdir -p "$corpus" "$work/$target-artifacts"
    cp "$root/tests/fuzz/corpus/$target/"* "$corpus/"
    local status=0
    "$fuzz_dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=131072 \
        -print_final_stats=1 -artifact_prefix="$work/$target-artifacts/" "$corpus" >"$work/$target.log" 2>&1 ||
        status=$?
    echo "$status" >"$work/$target.status"
}

# The targets run side by side, as many at once as there are jobs: each is one process.
echo "== ${#fuzz_targets[@]} fuzz targets for ${seconds}s each, $jobs at once"
running=0
for target in "${fuzz_targets[@]}"; do
    [ -x "$fuzz_dir/fuzz/$target" ] || { echo "missing fuzz target $target"; failed+=("$target"); continue; }
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

for target in "${fuzz_targets[@]}"; do
    [ -f "$work/$target.status" ] || continue
    echo "== $target"
    if [ "$(cat "$work/$target.status")" != 0 ]; then
        tail -n 60 "$work/$target.log"
        failed+=("$target")
    else
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$target.log" || true
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "hardening: failed: ${failed[*]}"
    exit 1
fi
echo "hardening: sanitizer tests and every fuzz target passed"
