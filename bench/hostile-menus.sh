#!/usr/bin/env bash
# Whole-process time and peak memory of zvtool on small files built to be costly: one payload
# under 3000 entries, names of 65535 characters at the root and under ZVDATA, a plain payload
# of 64 MiB of empty lines, 65535 zlib entries each inflating to a title of 64000 bytes, and an
# ISO 9660 image whose root names one menu 1500 times. Median of RUNS runs; each command is cut
# off after 300 s. The two amplifiers have a memory bound: above it the script fails.
#   bench/hostile-menus.sh BUILD_DIR [RUNS] [ZVTOOL]
set -euo pipefail

build=$(cd "${1:?usage: bench/hostile-menus.sh BUILD_DIR [RUNS] [ZVTOOL]}" && pwd)
runs=${2:-3}
zvtool=${3:-$build/bin/zvtool}
data="$build/bench-data/hostile"
mkdir -p "$data"

for shape in shared-payload long-type-names long-entry-names empty-lines inflating; do
    [ -f "$data/$shape.exe" ] || "$build/bin/zvgen" hostile "$shape" "$data/$shape.exe"
done
[ -f "$data/image-amplifier.iso" ] || "$build/bin/zvgen" hostile image-amplifier "$data/image-amplifier.iso"

# Prints "label: median seconds, median peak KiB, exit status" of a zvtool command.
measure() {
    local label=$1
    shift
    local times=() peaks=() status=0
    for _ in $(seq "$runs"); do
        rm -f "$data/out.zdb"
        /usr/bin/time -f '%e %M %x' -o "$data/time" timeout 300 "$zvtool" "$@" >/dev/null 2>"$data/err" || true
        # time puts "Command exited with non-zero status N" before its own line.
        read -r seconds peak status < <(tail -n 1 "$data/time")
        times+=("$seconds")
        peaks+=("$peak")
    done
    peak_median=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    printf '%-28s %8s s %9s KiB  status %s\n' "$label" \
        "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "$peak_median" "$status"
}

# Fails the script when the last command's median peak is above BOUND KiB.
failed=0
bounded() {
    local bound=$1
    if [ "$peak_median" -gt "$bound" ]; then
        echo "  over the memory bound of $bound KiB"
        failed=1
    fi
}

measure "entries long-type-names" entries "$data/long-type-names.exe"
measure "entries long-entry-names" entries "$data/long-entry-names.exe"
measure "entries empty-lines" entries "$data/empty-lines.exe"
measure "import empty-lines" import "$data/empty-lines.exe" "$data/out.zdb" --replace
measure "import shared-payload" import "$data/shared-payload.exe" "$data/out.zdb" --replace
# The title text one source may give is bounded (256 MiB), whatever its zlib entries inflate to.
measure "import inflating" import "$data/inflating.exe" "$data/out.zdb" --replace
bounded $((512 * 1024))
# A name over an extent read before is passed over: the menu is imported once.
measure "import image-amplifier" import "$data/image-amplifier.iso" "$data/out.zdb" --replace
bounded $((64 * 1024))
rm -f "$data/out.zdb" "$data/time" "$data/err"
exit "$failed"
