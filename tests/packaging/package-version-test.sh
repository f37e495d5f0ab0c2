#!/usr/bin/env bash
# The configure check that debian/changelog and project() give the same version: which first
# lines of a changelog it takes for the version 1.4.43.85, and which it refuses with what message.
#   package-version-test.sh CMAKE PACKAGE_VERSION_SCRIPT
set -uo pipefail
cmake=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# check EXPECTED_STATUS MESSAGE_PART FIRST_LINE
check() {
    printf '%s\n\n  * A change.\n' "$3" >"$work/changelog"
    local out status
    out=$("$cmake" -DCHANGELOG="$work/changelog" -DVERSION=1.4.43.85 -P "$script" 2>&1)
    status=$?
    # CMake wraps its messages: compared as words.
    out=$(tr -s ' \n' '  ' <<<"$out")
    if [ $status -ne "$1" ] || [[ $out != *"$2"* ]]; then
        echo "FAIL: '$3': status $status (not $1), output: $out"
        failures=$((failures + 1))
    fi
}

check 0 "" "zelvador (1.4.43.85-1) unstable; urgency=medium"
check 0 "" "zelvador (1.4.43.85-2~bpo12+1) bookworm-backports; urgency=medium"
check 0 "" "zelvador (2:1.4.43.85-1) unstable; urgency=medium"
check 0 "" "zelvador (1.4.43.85) unstable; urgency=medium"
check 1 "gives the version 1.4.43.86 (1.4.43.86-1), project() 1.4.43.85" \
    "zelvador (1.4.43.86-1) unstable; urgency=medium"
check 1 "gives the version 1.4.43 (1.4.43-85), project() 1.4.43.85" "zelvador (1.4.43-85) unstable; urgency=low"
check 1 "names no version" "zelvador 1.4.43.85-1 unstable; urgency=medium"
check 1 "names no version" ""

[ $failures -eq 0 ] && echo "the version check takes and refuses the changelogs expected"
exit $((failures > 0))
