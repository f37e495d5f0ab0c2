#!/usr/bin/env bash
# Two commands in turn, each run after ten seconds of idleness (the machine may hand free memory
# back and drop what it kept warm): wall seconds and peak memory of every run, then the medians
# and the median of the ratios pair by pair.
#   bench/cold.sh RUNS 'COMMAND A' 'COMMAND B'
set -euo pipefail
runs=${1:?usage: cold.sh RUNS 'COMMAND A' 'COMMAND B'}
a=${2:?}
b=${3:?}
idle=${IDLE_SECONDS:-10}
out=$(mktemp)
trap 'rm -f "$out" "$out.t"' EXIT
for i in $(seq "$runs"); do
    for which in A B; do
        command=$a
        [ "$which" = B ] && command=$b
        sleep "$idle"
        /usr/bin/time -f "%e %M" -o "$out.t" sh -c "$command" >/dev/null
        echo "$i $which $(cat "$out.t")" | tee -a "$out"
    done
done
awk '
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
        printf "A wall median %.3f s, peak %d KiB\n", median(wa, n), median(ma, n)
        printf "B wall median %.3f s, peak %d KiB\n", median(wb, n), median(mb, n)
        lo = r[1]; hi = r[1]
        for (i = 2; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
        printf "A/B median %.2f (%.2f-%.2f)\n", median(r, n), lo, hi
    }' "$out"
