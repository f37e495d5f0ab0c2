#!/usr/bin/env bash
# Completes zvtool command lines in fish with the completion we install and compares the offers.
#   fish-completion-test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
command -v fish >/dev/null || { echo "fish is not installed"; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
touch cat.zdb OLD.ZDB menu95.exe MENU.EXE disc.iso disc.cue disc.bin disc.nrg notes.txt
mkdir images

# The words fish offers for a command line (its last word the one being completed), sorted.
offers() {
    fish --no-config -c 'source $argv[1]; and complete -C $argv[2]' "$completion" "$1" | cut -f1 |
        LC_ALL=C sort -u | tr '\n' ' '
}

failures=0
check() {
    local expected=$1 line=$2 got status
    got=$(offers "$line")
    status=$?
    got=${got% }
    if [ $status -ne 0 ] || [ "$got" != "$expected" ]; then
        echo "FAIL: $line<TAB>"
        echo "  expected: $expected"
        echo "  got:      $got (status $status)"
        failures=$((failures + 1))
    fi
}

all_menus="MENU.EXE disc.bin disc.cue disc.iso disc.nrg images/ menu95.exe"
check "cds duplicates entries export import info list search" "zvtool "
check "import info" "zvtool i"
check "--help --version" "zvtool --"
check "--help --version -V -h" "zvtool -"
check "--category --cd --description --format --help --name" "zvtool list cat.zdb --"
check "--description --format --help --name" "zvtool search cat.zdb --"
check "--format --help" "zvtool search cat.zdb --name chess --"
check "--format --help --keep --replace" "zvtool import --"
check "--format --help" "zvtool import --keep --"
check "--format --help" "zvtool info --"
check "--format --help" "zvtool cds cat.zdb --"
check "--format --help" "zvtool duplicates --"
check "--format --help" "zvtool entries --"
check "--format --help" "zvtool export --"
check "" "zvtool list cat.zdb --cd "
check "" "zvtool search cat.zdb --name "
check "application game unknown various" "zvtool list cat.zdb --category "
check "--category=game" "zvtool list cat.zdb --category=g"
check "json text tsv" "zvtool list cat.zdb --format "
check "--format=json --format=text" "zvtool cds cat.zdb --format="
check "json text" "zvtool entries --format "
check "csv text" "zvtool export --format "
# A catalogue where one is expected, upper-case extensions too; folders lead on.
check "OLD.ZDB cat.zdb images/" "zvtool info "
check "OLD.ZDB cat.zdb images/" "zvtool duplicates --format json "
check "OLD.ZDB cat.zdb images/" "zvtool export --format csv "
check "" "zvtool info cat.zdb "
check "" "zvtool list cat.zdb --cd 3 "
check "$all_menus" "zvtool entries "
check "disc.bin disc.cue disc.iso disc.nrg" "zvtool entries disc"
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images/ menu95.exe" "zvtool import --keep disc.iso "
check "cat.zdb" "zvtool import menu95.exe c"
# The export's output may be any file.
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images/ menu95.exe notes.txt" "zvtool export cat.zdb "
check "" "zvtool export cat.zdb out.txt "
# A drive by its device path.
check "/dev/null" "zvtool entries /dev/nul"
# After --, a word that begins with a dash is an operand.
check "" "zvtool info -- -x.zdb "

[ $failures -eq 0 ] && echo "all fish completions as expected"
exit $((failures > 0))
