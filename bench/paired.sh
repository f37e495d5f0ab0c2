#!/usr/bin/env bash
# Commands run in turn, round after round (one round first, not counted), each after IDLE seconds
# of idleness (0: warm): the median wall time (ms resolution) and peak memory of each, and the
# median (min-max) of its ratio to the last command's, round by round.
#   bench/paired.sh ROUNDS IDLE 'NAME=COMMAND' ... 'BASE=COMMAND'
# Needs GNU time (/usr/bin/time).
set -euo pipefail
rounds=${1:?usage: paired.sh ROUNDS IDLE NAME=COMMAND ...}
idle=${2:?}
shift 2
out=$(mktemp)
trap 'rm -f "$out" "$out.t"' EXIT
for round in $(seq 0 "$rounds"); do
    for entry in "$@"; do
        name=${entry%%=*}
        command=${entry#*=}
        [ "$idle" != 0 ] && sleep "$idle"
        start=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$out.t" sh -c "$command" >/dev/null 2>&1
        end=$(date +%s%N)
        [ "$round" -gt 0 ] && echo "$round $name $(((end - start) / 1000)) $(cat "$out.t")" >>"$out"
    done
done
base=${*: -1}
base=${base%%=*}
awk -v base="$base" '
    { t[$2, $1] = $3 / 1e6; m[$2, $1] = $4; if (!($2 in seen)) { seen[$2] = 1; names[++k] = $2 } if ($1 > n) n = $1 }
    function median(v, c,   i, j, x, s) {
        for (i = 1; i <= c; i++) s[i] = v[i]
        for (i = 1; i <= c; i++) for (j = i + 1; j <= c; j++) if (s[j] < s[i]) { x = s[i]; s[i] = s[j]; s[j] = x }
        return c % 2 ? s[(c + 1) / 2] : (s[c / 2] + s[c / 2 + 1]) / 2
    }
    END {
        for (q = 1; q <= k; q++) {
            name = names[q]; lo = 1e9; hi = 0
            for (i = 1; i <= n; i++) { w[i] = t[name, i]; p[i] = m[name, i]; r[i] = t[name, i] / t[base, i]; if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
            printf "%-12s %.3f s (%.3f-%.3f), peak %d KiB; / %s %.2f (%.2f-%.2f), %d rounds\n", name, median(w, n),
                   min(w, n), max(w, n), median(p, n), base, median(r, n), lo, hi, n
        }
    }
    function min(v, c,   i, x) { x = v[1]; for (i = 2; i <= c; i++) if (v[i] < x) x = v[i]; return x }
    function max(v, c,   i, x) { x = v[1]; for (i = 2; i <= c; i++) if (v[i] > x) x = v[i]; return x }' "$out"
