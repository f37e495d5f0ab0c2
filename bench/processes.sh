#!/usr/bin/env bash
# Whole-process timings of the catalogue commands against the plain tools they are held to,
# with hyperfine (medians, after a warm-up, warm cache), at 10 000, 100 000 and 1 000 000 titles.
#   bench/processes.sh BUILD_DIR [TITLES...]
# Needs hyperfine, GNU time (/usr/bin/time) and, for the window, Xvfb.
set -euo pipefail

build=$(cd "${1:?usage: bench/processes.sh BUILD_DIR [TITLES...]}" && pwd)
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
bin="$build/bin"
data="$build/bench-data"
results="$build/bench-results"
mkdir -p "$data" "$results"
cd "$data"

# Each comparison's runs also go to a JSON file of its own in bench-results/ (medians there).
runs=0
run() {
    runs=$((runs + 1))
    hyperfine -N --warmup 1 --runs "${RUNS:-7}" --style basic --export-json "$results/processes-$runs.json" "$@"
}

# The menus: one entry, 300 full entries, 3000 entries of 30 titles; the zlib payloads of the
# last two for the yardstick.
[ -f menu-1.exe ] || "$bin/zvgen" menu --entries 1 --titles 30 --seed 3 menu-1.exe
[ -f menu-300.exe ] || "$bin/zvgen" menu --entries 300 --seed 3 menu-300.exe
[ -f menu-3000.exe ] || "$bin/zvgen" menu --entries 3000 --titles 30 --seed 3 menu-3000.exe
[ -f pay-300.bin ] || "$bin/zvbaseline" payloads --entries 300 --seed 3 pay-300.bin
[ -f pay-3000.bin ] || "$bin/zvbaseline" payloads --entries 3000 --titles 30 --seed 3 pay-3000.bin

for n in "${sizes[@]}"; do
    catalogue="cat-$n.zdb"
    [ -f "$catalogue" ] || "$bin/zvgen" catalogue --titles "$n" --seed 20 "$catalogue"
    [ -f "exp-$n.txt" ] || "$bin/zvtool" export "$catalogue" "exp-$n.txt"
    echo "== $n titles: $(stat -c %s "$catalogue") bytes, export $(stat -c %s "exp-$n.txt") bytes"
    run -n "zvtool info" "$bin/zvtool info $catalogue" -n "cat" "sh -c 'cat $catalogue > /dev/null'"
    /usr/bin/time -f "zvtool info peak memory: %M KiB" "$bin/zvtool" info "$catalogue" >/dev/null
    run -n "zvtool export" "$bin/zvtool export $catalogue out.txt" -n "cp of the export" "cp exp-$n.txt copy.txt"
    [ -f "exp-$n.csv" ] || "$bin/zvtool" export --format csv "$catalogue" "exp-$n.csv"
    run -n "zvtool export --format csv" "$bin/zvtool export --format csv $catalogue out.csv" \
        -n "cp + sync of the CSV" "sh -c 'cp exp-$n.csv copy.csv && sync copy.csv'"
    run -n "zvtool list" "sh -c '$bin/zvtool list $catalogue > list.txt'" -n "cat" "sh -c 'cat $catalogue > /dev/null'"
    run -n "zvtool list --format json" "sh -c '$bin/zvtool list $catalogue --format json > list.json'" \
        -n "zvtool list" "sh -c '$bin/zvtool list $catalogue > list.txt'"
    /usr/bin/time -f "zvtool list --format json peak memory: %M KiB" "$bin/zvtool" list "$catalogue" --format json >/dev/null
    run -n "zvtool cds" "$bin/zvtool cds $catalogue" -n "zvtool info" "$bin/zvtool info $catalogue"
    run -n "zvtool duplicates" "$bin/zvtool duplicates $catalogue" -n "zvtool info" "$bin/zvtool info $catalogue"
    /usr/bin/time -f "zvtool duplicates peak memory: %M KiB" "$bin/zvtool" duplicates "$catalogue" >/dev/null
    # The first import replaces the menu's CD; later ones import the same titles into the result.
    cp "$catalogue" work.zdb
    "$bin/zvtool" import menu-1.exe work.zdb --replace >/dev/null
    run -n "zvtool import, one entry" "$bin/zvtool import menu-1.exe work.zdb --replace" \
        -n "cp + sync" "sh -c 'cp work.zdb copy.zdb && sync copy.zdb'"
    run --prepare "cp $catalogue work3.zdb" -n "zvtool import, 3000 entries" \
        "$bin/zvtool import menu-3000.exe work3.zdb --replace"
    if [ -x "$bin/zvwindow_start" ] && command -v Xvfb >/dev/null; then
        mkdir -p "window-$n"
        ln -sf "../$catalogue" "window-$n/zelvador.zdb"
        Xvfb :77 -screen 0 1280x1024x24 >/dev/null 2>&1 &
        xvfb=$!
        sleep 1
        (cd "window-$n" && DISPLAY=:77 run -n "window, start to list shown" "$bin/zvwindow_start" \
            -n "zvtool info" "$bin/zvtool info zelvador.zdb")
        kill "$xvfb"
    fi
    rm -f out.txt copy.txt out.csv copy.csv list.txt list.json copy.zdb work.zdb work3.zdb
done

echo "== menus into an empty catalogue, against zlib and a synced write of the same size"
for m in 300 3000; do
    rm -f "empty-$m.zdb"
    "$bin/zvtool" import "menu-$m.exe" "empty-$m.zdb" --replace >/dev/null
    size=$(stat -c %s "empty-$m.zdb")
    run --prepare "rm -f empty-$m.zdb" -n "zvtool import, $m entries" \
        "$bin/zvtool import menu-$m.exe empty-$m.zdb --replace" \
        -n "zvbaseline" "$bin/zvbaseline run pay-$m.bin $size base.out"
done
rm -f base.out
