#!/usr/bin/env bash
# Completes zvtool command lines with the bash completion we install and compares the offers.
#   completion-test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "bash-completion is not installed ($framework)"; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
touch cat.zdb OLD.ZDB menu95.exe MENU.EXE disc.iso disc.cue disc.bin disc.nrg notes.txt
mkdir images

# The words offered for a command line whose last word is the one being completed.
offers() {
    bash --norc --noprofile -c '
        source "$1" && source "$2" || exit 9
        shift 2
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _zvtool zvtool "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "
    ' offers "$framework" "$completion" "$@"
}

failures=0
check() {
    local expected=$1
    shift
    local got status
    got=$(offers zvtool "$@")
    status=$?
    got=${got% }
    if [ $status -ne 0 ] || [ "$got" != "$expected" ]; then
        echo "FAIL: zvtool $* <TAB>"
        echo "  expected: $expected"
        echo "  got:      $got (status $status)"
        failures=$((failures + 1))
    fi
}

all_menus="MENU.EXE disc.bin disc.cue disc.iso disc.nrg images menu95.exe"
check "cds duplicates entries export import info list search" ""
check "--help --version" "--"
check "--help --version -V" "-"
check "import info" "i"
check "cds" "c"
check "--category --cd --description --format --help --name" list cat.zdb "-"
check "--format" export "--f"
check "--format --help" export "-"
check "--description --format --help --name" search cat.zdb "--"
check "--format --help --keep --replace" import "--"
check "--format --help" info "-"
check "--format --help" entries "--"
check "--format --help" cds cat.zdb "-"
check "--format --help" duplicates "--"
check "json text" duplicates cat.zdb --format ""
check "application game unknown various" list cat.zdb --cd 3 --category ""
check "game" list cat.zdb --category "g"
check "game" list cat.zdb "--category=g"
check "csv text" export --format ""
check "csv" export "--format=c"
check "json text tsv" list cat.zdb --format ""
check "text tsv" list "--format=t"
check "json text" info --format ""
check "json" search cat.zdb --name x --format "j"
check "json text" entries --format ""
check "json text" import menu95.exe cat.zdb --format ""
check "" list cat.zdb --cd ""
check "" search cat.zdb --name ""
check "" list cat.zdb --description ""
# A catalogue where one is expected, upper-case extensions too; folders lead on.
check "OLD.ZDB cat.zdb images" info ""
check "OLD.ZDB cat.zdb images" export --format csv ""
check "" info cat.zdb ""
check "OLD.ZDB cat.zdb images" cds ""
check "OLD.ZDB cat.zdb images" duplicates --format json ""
check "" duplicates cat.zdb ""
check "" list cat.zdb --cd 3 ""
# The export's output may be any file.
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images menu95.exe notes.txt" \
    export cat.zdb ""
check "" export cat.zdb out.txt ""
check "$all_menus" entries ""
check "$all_menus" entries menu95.exe ""
check "disc.bin disc.cue disc.iso disc.nrg" entries "disc"
# Import: menus and images, then the catalogue.
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images menu95.exe" import ""
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images menu95.exe" \
    import --keep disc.iso ""
check "cat.zdb" import menu95.exe "c"
# A drive by its device path.
check "/dev/null" entries /dev/nul
check "/dev/null" import menu95.exe /dev/nul
check "" info /dev/nul
# After --, a word that begins with a dash is an operand.
check "" info -- -x.zdb ""

[ $failures -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
