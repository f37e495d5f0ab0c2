#!/usr/bin/env bash
# Importing a generated 300-entry menu from an ISO 9660 image against importing the bare menu:
# whole zvtool processes, run in pairs (bare, image) so that both meet the same machine load.
#   bench/import-image.sh BUILD_DIR [PAIRS]
set -euo pipefail

build=$(cd "${1:?usage: bench/import-image.sh BUILD_DIR [PAIRS]}" && pwd)
pairs=${2:-21}
bin="$build/bin"
data="$build/bench-data/image"
mkdir -p "$data/root"

menu="$data/root/menu95.exe"
image="$data/menu.iso"
[ -f "$menu" ] || "$bin/zvgen" menu --entries 300 --seed 11 "$menu"
[ -f "$image" ] || xorriso -as mkisofs -quiet -o "$image" "$data/root" 2>/dev/null

# Wall milliseconds of one import into a catalogue that does not exist yet.
import_ms() {
    rm -f "$data/out.zdb"
    local start end
    start=$(date +%s%N)
    "$bin/zvtool" import "$1" "$data/out.zdb" --replace >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'
}

import_ms "$menu" >/dev/null
import_ms "$image" >/dev/null
: >"$data/bare.txt"
: >"$data/image.txt"
: >"$data/ratio.txt"
for _ in $(seq "$pairs"); do
    bare=$(import_ms "$menu")
    from_image=$(import_ms "$image")
    echo "$bare" >>"$data/bare.txt"
    echo "$from_image" >>"$data/image.txt"
    awk -v a="$from_image" -v b="$bare" 'BEGIN { printf "%d\n", a * 1000 / b }' >>"$data/ratio.txt"
done
echo "menu $(stat -c %s "$menu") bytes, image $(stat -c %s "$image") bytes, $pairs pairs"
echo "bare menu:  median $(median <"$data/bare.txt") ms"
echo "from image: median $(median <"$data/image.txt") ms"
echo "image / bare, median of the pairs: $(sort -n "$data/ratio.txt" | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1000 }') x (goal 1.2 x)"
