#!/usr/bin/env bash
# Whole-process time and peak memory of zvtool on small menus built to be costly: one payload
# under 3000 entries, names of 65535 characters at the root and under ZVDATA, a plain payload
# of 64 MiB of empty lines. Median of RUNS runs; each command is cut off after 300 s.
#   bench/hostile-menus.sh BUILD_DIR [RUNS] [ZVTOOL]
set -euo pipefail

build=$(cd "${1:?usage: bench/hostile-menus.sh BUILD_DIR [RUNS] [ZVTOOL]}" && pwd)
runs=${2:-3}
zvtool=${3:-$build/bin/zvtool}
data="$build/bench-data/hostile"
mkdir -p "$data"

for shape in shared-payload long-type-names long-entry-names empty-lines; do
    [ -f "$data/$shape.exe" ] || "$build/bin/zvgen" hostile "$shape" "$data/$shape.exe"
done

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
    printf '%-28s %8s s %9s KiB  status %s\n' "$label" \
        "$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" \
        "$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")" "$status"
}

measure "entries long-type-names" entries "$data/long-type-names.exe"
measure "entries long-entry-names" entries "$data/long-entry-names.exe"
measure "entries empty-lines" entries "$data/empty-lines.exe"
measure "import empty-lines" import "$data/empty-lines.exe" "$data/out.zdb" --replace
measure "import shared-payload" import "$data/shared-payload.exe" "$data/out.zdb" --replace
rm -f "$data/out.zdb" "$data/time" "$data/err"
