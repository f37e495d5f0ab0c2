#!/usr/bin/env bash
# Whole-process cost of the description search against grep on the text export of the same
# catalogue (5 % of its descriptions in RTF, which the search reads as the text the window shows):
# (zvtool search --description) - (zvtool info, the same load and exit), over grep -c -i -F.
# The three commands run in turn, RUNS rounds after a warm-up; medians in seconds.
#   bench/search.sh BUILD_DIR [TITLES] [RUNS]
set -euo pipefail

build=$(cd "${1:?usage: bench/search.sh BUILD_DIR [TITLES] [RUNS]}" && pwd)
titles=${2:-1000000}
runs=${3:-7}
bin="$build/bin"
data="$build/bench-data"
needle="Fractal galaxy"
mkdir -p "$data"

catalogue="$data/zelvador-$titles.zdb"
export_file="$data/zelvador-$titles.txt"
[ -f "$catalogue" ] || "$bin/zvgen" catalogue --titles "$titles" --seed 20 "$catalogue"
[ -f "$export_file" ] || "$bin/zvtool" export "$catalogue" "$export_file"

# Wall seconds of one run; the output goes to a file (grep stops at the first hit on /dev/null).
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" >"$data/output" 2>&1 || [ $? -eq 1 ] # a search without hits exits 1
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
spread() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }

search=(seconds "$bin/zvtool" search "$catalogue" --description "$needle")
info=(seconds "$bin/zvtool" info "$catalogue")
grep_=(seconds grep -c -i -F "$needle" "$export_file")
"${search[@]}" >/dev/null
"${info[@]}" >/dev/null
"${grep_[@]}" >/dev/null
: >"$data/search.s"
: >"$data/info.s"
: >"$data/grep.s"
for _ in $(seq "$runs"); do
    "${search[@]}" >>"$data/search.s"
    "${info[@]}" >>"$data/info.s"
    "${grep_[@]}" >>"$data/grep.s"
done
s=$(median <"$data/search.s")
i=$(median <"$data/info.s")
g=$(median <"$data/grep.s")
printf '%-44s %s s (%s)\n' "zvtool search --description '$needle'" "$s" "$(spread <"$data/search.s")" \
    "zvtool info" "$i" "$(spread <"$data/info.s")" \
    "grep -c -i -F '$needle' EXPORT" "$g" "$(spread <"$data/grep.s")"
awk -v s="$s" -v i="$i" -v g="$g" \
    'BEGIN { printf "(search - info) / grep = %.2f x (goal 2 x), medians of %d runs\n", (s - i) / g, '"$runs"' }'
rm -f "$data/output" "$data/search.s" "$data/info.s" "$data/grep.s"
