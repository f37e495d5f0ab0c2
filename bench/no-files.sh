#!/usr/bin/env bash
# Catalogue sources that are no regular files, each given to zvtool info: the exact message and
# exit status, the wall time (median of RUNS runs) against its bound and the peak memory. A FIFO,
# a device, a socket or a folder is refused before it is opened; only '-' reads standard input,
# bounded to a million titles and 4 GiB. The window takes the same road (its tests).
#   bench/no-files.sh BUILD_DIR [RUNS]
# ZV_BENCH_BIG=1 adds a stream of more than 4 GiB (it holds 4 GiB in memory before it is refused).
set -euo pipefail

build=$(cd "${1:?usage: bench/no-files.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-5}
zvtool="$build/bin/zvtool"
work=$(mktemp -d)
writer=
cleanup() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Little-endian 32-bit integer as printf octal escapes.
int32() {
    local v=$1
    printf '\\%03o\\%03o\\%03o\\%03o' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255))
}
header() {
    printf "RW2\\000$(int32 "$1")"
}
# A record of version 2 with every text absent: 41 bytes.
record() {
    printf "$(int32 1)\\002"
    printf '\000%.0s' $(seq 36)
}

export -f int32 header record

good="$work/good.zdb"
{
    header 1
    record
} >"$good"
mkfifo "$work/fifo.zdb" "$work/fed.zdb"
# The writer waits for a reader that never comes.
sh -c 'exec cat "$0" > "$1"' "$good" "$work/fed.zdb" &
writer=$!
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/socket.zdb"
mkdir "$work/folder.zdb"
{ header 2147483647; } >"$work/sparse.zdb"
truncate -s 1G "$work/sparse.zdb"

failed=0
# NAME, the shell command, the status and the standard error expected, the bound in seconds.
row() {
    local name=$1 command=$2 status=$3 err=$4 bound=$5
    local got_status got_err times=() peak=-
    set +e
    got_err=$(bash -c "$command" 2>&1 >/dev/null)
    got_status=$?
    set -e
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        bash -c "$command" >/dev/null 2>&1 || true
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000))")
    done
    local median
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p" | awk '{printf "%.3f", $1 / 1e6}')
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -o "$work/peak" -f '%M' bash -c "$command" >/dev/null 2>&1 || true
        peak=$(tail -1 "$work/peak")
    fi
    local verdict=met
    if [ "$got_status" != "$status" ] || [ "$got_err" != "$err" ]; then
        verdict="WRONG: status $got_status, '$got_err'"
        failed=1
    elif awk -v m="$median" -v b="$bound" 'BEGIN { exit !(m > b) }'; then
        verdict="MISSED"
        failed=1
    fi
    printf '| %s | %s | %s | %s s | <= %s s | %s KiB | %s |\n' "$name" "$status" "$err" "$median" "$bound" \
        "$peak" "$verdict"
}

echo "| source | status | message | median of $runs | bound | peak memory | |"
echo "|---|---|---|---|---|---|---|"
row "FIFO without a writer" "'$zvtool' info '$work/fifo.zdb'" 2 \
    "zvtool: info: $work/fifo.zdb is not a regular file" 0.2
row "FIFO with a writer" "'$zvtool' info '$work/fed.zdb'" 2 \
    "zvtool: info: $work/fed.zdb is not a regular file" 0.2
row "/dev/zero" "'$zvtool' info /dev/zero" 2 "zvtool: info: /dev/zero is not a regular file" 0.2
row "a socket" "'$zvtool' info '$work/socket.zdb'" 2 \
    "zvtool: info: $work/socket.zdb is not a regular file" 0.2
row "a folder" "'$zvtool' info '$work/folder.zdb'" 2 \
    "zvtool: info: $work/folder.zdb is not a regular file" 0.2
row "sparse 1 GiB file counting 2^31-1 titles" "'$zvtool' info '$work/sparse.zdb'" 2 \
    "zvtool: info: $work/sparse.zdb: File is damaged: the header counts 2147483647 titles, but the 1073741816 bytes after it hold at most 26188824" \
    0.2
row "a pipe by its name (/dev/stdin)" "yes | '$zvtool' info /dev/stdin" 2 \
    "zvtool: info: /dev/stdin is not a regular file" 0.2
row "endless text through -" "yes | '$zvtool' info -" 2 \
    "zvtool: info: standard input: File is not a zelvador database file" 0.2
row "endless zeros through -" "'$zvtool' info - < /dev/zero" 2 \
    "zvtool: info: standard input: File is not a zelvador database file" 0.2
# Zeros are records too (41 bytes each, every text absent): an endless stream of them.
row "a count of 1 000 001, then endless records, through -" \
    "(header 1000001; cat /dev/zero) | '$zvtool' info -" 2 \
    "zvtool: info: standard input: File too large: the header counts 1000001 titles, more than the 1000000 a stream is read for" \
    0.2
row "a count of 1 000 000, then endless records, through -" "(header 1000000; cat /dev/zero) | '$zvtool' info -" \
    0 "" 2
row "a count of two, one record, through -" "(header 2; record) | '$zvtool' info -" 2 \
    "zvtool: info: standard input: File is damaged: record 2 ends early at byte 49" 0.2
if [ "${ZV_BENCH_BIG:-0}" = 1 ]; then
    # Three records whose descriptions are the longest a text can be, of zeros: 6 GiB of stream.
    cat >"$work/big.py" <<'PY'
import sys
out = sys.stdout.buffer
le = lambda v: v.to_bytes(4, 'little')
out.write(b'RW2\0' + le(3))
zeros = bytes(1 << 20)
for _ in range(3):
    out.write(le(1) + b'\2' + le(0) * 6 + le(0x7fffffff))
    left = 0x7fffffff
    while left:
        n = min(left, len(zeros))
        out.write(zeros[:n])
        left -= n
    out.write(le(1) + le(0))
PY
    row "three texts of 2 GiB through -" "python3 '$work/big.py' 2>/dev/null | '$zvtool' info -" 2 \
        "zvtool: info: standard input: File too large (more than 4096 MiB)" 10
fi
exit "$failed"
