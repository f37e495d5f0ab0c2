#!/usr/bin/env bash
# The catalogue read from its kept index, as whole processes paired with what they are held to,
# A and B in turn (the ratio pair by pair): info and list against cat of the file, list --cd
# against SQLite's indexed query on the same titles, the first read (index written) against a read
# with the cache off, and the exports against cp + sync. The kept index of the pair is made first;
# a run that writes one waits for it to be written before the next run starts.
#   bench/kept-index.sh BUILD_DIR DATA_DIR [TITLES] [PAIRS]
# PARTS (default "queries first export") chooses what runs. Needs GNU time (/usr/bin/time) and sqlite3.
set -euo pipefail

build=$(cd "${1:?usage: bench/kept-index.sh BUILD_DIR DATA_DIR [TITLES] [PAIRS]}" && pwd)
data=${2:?usage: bench/kept-index.sh BUILD_DIR DATA_DIR [TITLES] [PAIRS]}
titles=${3:-1000000}
pairs=${4:-7}
parts=" ${PARTS:-queries first export} "
bin="$build/bin"
mkdir -p "$data"
cd "$data"
catalogue="cat-$titles.zdb"
[ -f "$catalogue" ] || "$bin/zvgen" catalogue --titles "$titles" --seed 20 "$catalogue"
export XDG_CACHE_HOME="$data/cache"
unset ZELVADOR_INDEX_CACHE
index_folder="$XDG_CACHE_HOME/zelvador/index"

# Waits until no index is being written in the folder (the writer runs on after its process).
settle() {
    local folder=${1:-$index_folder}
    while compgen -G "$folder/*.new-*" >/dev/null; do sleep 0.05; done
}

# The kept index of the catalogue, made once: a file younger than 2 s is not kept.
sleep 2
"$bin/zvtool" info "$catalogue" >/dev/null
for _ in $(seq 200); do compgen -G "$index_folder/*.zvi" >/dev/null && break; sleep 0.1; done
settle

# PAIRS runs of A and B in turn after one of each not counted: medians, the ratio pair by pair.
pair() {
    local name=$1 a=$2 b=$3 out
    out=$(mktemp)
    for i in $(seq 0 "$pairs"); do
        for which in A B; do
            local command=$a
            [ "$which" = B ] && command=$b
            /usr/bin/time -f "%e %M" -o "$out.t" sh -c "$command" >/dev/null
            settle
            [ "$i" -gt 0 ] && echo "$i $which $(cat "$out.t")" >>"$out"
        done
    done
    awk -v name="$name" '
        $2 == "A" { a[$1] = $3; am[$1] = $4 }
        $2 == "B" { b[$1] = $3; bm[$1] = $4 }
        function median(v, n,   i, j, t, s) {
            for (i = 1; i <= n; i++) s[i] = v[i]
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
            return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
        }
        END {
            n = 0
            for (i in a) { n++; wa[n] = a[i]; wb[n] = b[i]; r[n] = b[i] > 0 ? a[i] / b[i] : 0; ma[n] = am[i]; mb[n] = bm[i] }
            lo = r[1]; hi = r[1]
            for (i = 2; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
            printf "%s: A %.3f s (peak %d KiB), B %.3f s (peak %d KiB), A/B %.2f (%.2f-%.2f), %d pairs\n",
                name, median(wa, n), median(ma, n), median(wb, n), median(mb, n), median(r, n), lo, hi, n
        }' "$out"
    rm -f "$out" "$out.t"
}

echo "== $titles titles: $(stat -c %s "$catalogue") bytes; index $(du -b "$index_folder" | cut -f1) bytes"
cd_number=5
if [[ $parts == *" queries "* ]]; then
pair "info, index kept / cat" "$bin/zvtool info $catalogue" "cat $catalogue > /dev/null"
pair "list --cd $cd_number, index kept / cat" "$bin/zvtool list $catalogue --cd $cd_number > list.txt" \
    "cat $catalogue > /dev/null"
pair "list, index kept / cat" "$bin/zvtool list $catalogue > list.txt" "cat $catalogue > /dev/null"

# The same titles in SQLite, indexed on CD and name; the query gives the lines list gives.
if command -v sqlite3 >/dev/null; then
    if [ ! -f "titles-$titles.sqlite" ]; then
        "$bin/zvtool" list --format tsv "$catalogue" | tail -n +2 >titles.tsv
        sqlite3 "titles-$titles.sqlite" <<SQL
CREATE TABLE titles (cd INTEGER, category INTEGER, category_name TEXT, name TEXT, subject TEXT,
                     size_mb INTEGER, publisher TEXT, os TEXT, memory INTEGER, disc INTEGER);
.mode tabs
.import titles.tsv titles
CREATE INDEX titles_cd ON titles (cd);
CREATE INDEX titles_name ON titles (name);
SQL
        rm -f titles.tsv
    fi
    echo "SELECT 'Zelvador ' || printf('%02d', cd), category_name, name FROM titles WHERE cd = $cd_number ORDER BY rowid;" \
        >query.sql
    pair "list --cd $cd_number, index kept / SQLite" "$bin/zvtool list $catalogue --cd $cd_number > list.txt" \
        "sqlite3 -separator '	' titles-$titles.sqlite < query.sql > list.txt"
    pair "info, index kept / SQLite's count" "$bin/zvtool info $catalogue" \
        "sqlite3 titles-$titles.sqlite 'SELECT count(*) FROM titles'"
fi
fi

# The first read writes the index (in a process of its own): each run into an empty cache.
if [[ $parts == *" first "* ]]; then
first="rm -rf $data/first && XDG_CACHE_HOME=$data/first $bin/zvtool info $catalogue"
off="rm -rf $data/first && ZELVADOR_INDEX_CACHE=off $bin/zvtool info $catalogue"
index_folder="$data/first/zelvador/index" pair "info, first read (index written) / cache off" "$first" "$off"
rm -rf "$data/first"
fi

if [[ $parts == *" export "* ]]; then
[ -f "exp-$titles.txt" ] || "$bin/zvtool" export "$catalogue" "exp-$titles.txt"
[ -f "exp-$titles.csv" ] || "$bin/zvtool" export --format csv "$catalogue" "exp-$titles.csv"
pair "export, index kept / cp + sync" "$bin/zvtool export $catalogue out.txt" \
    "cp exp-$titles.txt copy.txt && sync copy.txt"
pair "export --format csv, index kept / cp + sync" "$bin/zvtool export --format csv $catalogue out.csv" \
    "cp exp-$titles.csv copy.csv && sync copy.csv"
fi
rm -f list.txt out.txt out.csv copy.txt copy.csv query.sql
