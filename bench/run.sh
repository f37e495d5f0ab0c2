#!/usr/bin/env bash
# Runs the benchmarks of a ZV_BENCH=ON build and times the reference commands they are held
# against (cat, cp, grep, zvtool info) on the same generated catalogue, median of 5 runs. The
# whole-process comparisons are in processes.sh.
#   bench/run.sh BUILD_DIR [TITLES]
set -euo pipefail

build=$(cd "${1:?usage: bench/run.sh BUILD_DIR [TITLES]}" && pwd)
titles=${2:-1000000}
bin="$build/bin"
data="$build/bench-data"
results="$build/bench-results"
needle="Fractal galaxy"
mkdir -p "$data" "$results"

catalogue="$data/zelvador-$titles.zdb"
export_file="$data/zelvador-$titles.txt"
[ -f "$catalogue" ] || "$bin/zvgen" catalogue --titles "$titles" --seed 20 "$catalogue"
[ -f "$export_file" ] || "$bin/zvtool" export "$catalogue" "$export_file"

# Median wall time in seconds of a shell command, after one warm-up run. Its output goes to a
# file: grep stops at the first match when it writes to /dev/null.
median() {
    local times=()
    bash -c "$1" >"$data/output" 2>&1
    for _ in 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        bash -c "$1" >"$data/output" 2>&1
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000))")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n 3p | awk '{printf "%.3f", $1 / 1e6}'
}

echo "== reference commands on $catalogue ($(stat -c %s "$catalogue") bytes)"
cat_s=$(median "cat '$catalogue' > /dev/null")
cp_s=$(median "cp '$catalogue' '$data/copy.zdb'")
cp_export_s=$(median "cp '$export_file' '$data/copy.txt'")
grep_s=$(median "grep -c -i -F '$needle' '$export_file'")
info_s=$(median "'$bin/zvtool' info '$catalogue'")
rm -f "$data/copy.zdb" "$data/copy.txt" "$data/output"
printf '%-40s %8s s\n' "cat FILE > /dev/null" "$cat_s" "cp FILE COPY" "$cp_s" "cp EXPORT COPY" "$cp_export_s" \
    "grep -c -i -F '$needle' EXPORT" "$grep_s" "zvtool info FILE" "$info_s" | tee "$results/reference.txt"
if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "zvtool info peak memory: %M KiB" "$bin/zvtool" info "$catalogue" >/dev/null
fi

echo "== per-title benchmarks"
"$bin/zvbench" --benchmark_out="$results/core.json" --benchmark_out_format=json
if [ -x "$bin/zvbench_window" ]; then
    QT_QPA_PLATFORM=offscreen "$bin/zvbench_window" --benchmark_out="$results/window.json" \
        --benchmark_out_format=json
fi

# Milliseconds of one benchmark in the JSON results (every benchmark reports in ms).
ms() {
    cat "$results"/*.json 2>/dev/null | awk -v name="\"$1\"," '
        $1 == "\"name\":" { current = $2 }
        $1 == "\"real_time\":" && current == name { sub(",", "", $2); print $2 + 0; exit }'
}
ratio() {
    local label=$1 measured_ms=$2 reference_s=$3 goal=$4
    [ -n "$measured_ms" ] || { printf '%-44s (not measured)\n' "$label"; return; }
    awk -v l="$label" -v m="$measured_ms" -v r="$reference_s" -v g="$goal" \
        'BEGIN { printf "%-44s %9.1f ms / %9.1f ms = %5.2f x (goal %s x)\n", l, m, r * 1000, m / (r * 1000), g }'
}
echo "== against the goals ($titles titles)"
{
    ratio "load (in process) / cat" "$(ms "BM_Load/$titles/real_time")" "$cat_s" 2
    ratio "save, synced (in process) / cp" "$(ms "BM_Save/$titles/real_time")" "$cp_s" 3
    ratio "save, unsynced (in process) / cp" "$(ms "BM_SaveUnsynced/$titles/real_time")" "$cp_s" 3
    ratio "export (in process) / cp of the export" "$(ms "BM_Export/$titles/real_time")" "$cp_export_s" 2
    ratio "description search / grep -c -i -F" "$(ms "BM_SearchDescription/$titles/real_time")" "$grep_s" 2
    ratio "window open and show / zvtool info" "$(ms "BM_WindowOpenAndShow/$titles/real_time")" "$info_s" 1.2
    import_ms=$(ms "BM_ImportMenu")
    zlib_ms=$(ms "BM_ZlibAlone")
    [ -n "$import_ms" ] && [ -n "$zlib_ms" ] && ratio "menu import / zlib alone" "$import_ms" \
        "$(awk -v z="$zlib_ms" 'BEGIN { print z / 1000 }')" 2
} | tee "$results/goals.txt"
