#!/usr/bin/env zsh
# Completes zvtool command lines in zsh, with its completion system and the completion we install,
# and compares the offers.
#   zsh-completion-test.sh COMPLETION_FILE
# Each line is typed into an interactive zsh on a pseudo-terminal (zpty), followed by a TAB; the
# words the completion adds are caught on their way to zsh's compadd.
emulate -R zsh
zmodload zsh/zpty || { print "zsh has no zpty module"; exit 1 }
completion=${1:A}

folder=$(mktemp -d)
trap 'rm -rf $folder' EXIT
mkdir $folder/functions $folder/work $folder/work/images
cp $completion $folder/functions/_zvtool
cd $folder/work
touch cat.zdb OLD.ZDB menu95.exe MENU.EXE disc.iso disc.cue disc.bin disc.nrg notes.txt

# The words offered for a command line whose last word is the one being completed, sorted.
offers() {
    zpty shell zsh -f -i
    zpty -w shell "PROMPT= RPROMPT=; fpath=($folder/functions \$fpath); autoload -Uz compinit; compinit -u -D"
    zpty -w shell 'zstyle ":completion:*" list-prompt ""; setopt nolistbeep'
    # A call that only asks for matches (-O, -A, -D) adds nothing; every other call's matches are
    # printed between markers that the lines typed here do not hold as they are.
    zpty -w shell 'compadd() {
        if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
        local -a hits; builtin compadd -A hits "$@"; local h
        for h in $hits; do print -r -- "HIT""{$h}"; done
        builtin compadd "$@"
    }'
    zpty -w shell 'comppostfuncs=(offers-done); offers-done() { print -r -- "DONE""DONE" }'
    zpty -w -n shell "$1"$'\t'
    local out
    zpty -r shell out '*DONEDONE*'
    zpty -d shell
    local -a hits=(${(f)"$(print -r -- ${out//$'\r'/} | grep -o 'HIT{[^}]*}' | sed 's/^HIT{//; s/}$//' | LC_ALL=C sort -u)"})
    print -r -- ${(j: :)hits}
}

failures=0
check() {
    local expected=$1 line=$2 got
    got=$(offers $line)
    if [[ $got != $expected ]]; then
        print -r -- "FAIL: $line<TAB>"
        print -r -- "  expected: $expected"
        print -r -- "  got:      $got"
        (( failures++ ))
    fi
}

all_menus="MENU.EXE disc.bin disc.cue disc.iso disc.nrg images menu95.exe"
check "cds duplicates entries export import info list search" "zvtool "
check "import info" "zvtool i"
check "--help --version" "zvtool --"
check "--help --version -V -h" "zvtool -"
check "--category --cd --description --format --help --name" "zvtool list cat.zdb --"
check "--description --format --help --name" "zvtool search cat.zdb --"
check "--format --help --keep --replace" "zvtool import --"
check "--format --help" "zvtool info --"
check "--format --help" "zvtool cds cat.zdb --"
check "--format --help" "zvtool duplicates --"
check "--format --help" "zvtool entries --"
check "--format --help" "zvtool export --"
check "--format --help" "zvtool search cat.zdb --name chess --"
check "--format --help" "zvtool import --keep --"
check "" "zvtool list cat.zdb --cd "
check "" "zvtool search cat.zdb --name "
check "application game unknown various" "zvtool list cat.zdb --category "
check "game" "zvtool list cat.zdb --category=g"
check "json text tsv" "zvtool list cat.zdb --format "
check "json text" "zvtool cds cat.zdb --format="
check "json text" "zvtool entries --format "
check "csv text" "zvtool export --format "
# A catalogue where one is expected, upper-case extensions too; folders lead on.
check "OLD.ZDB cat.zdb images" "zvtool info "
check "OLD.ZDB cat.zdb images" "zvtool duplicates --format json "
check "OLD.ZDB cat.zdb images" "zvtool export --format csv "
check "$all_menus" "zvtool entries "
check "disc.bin disc.cue disc.iso disc.nrg" "zvtool entries disc"
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images menu95.exe" "zvtool import --keep disc.iso "
check "cat.zdb" "zvtool import menu95.exe c"
# The export's output may be any file.
check "MENU.EXE OLD.ZDB cat.zdb disc.bin disc.cue disc.iso disc.nrg images menu95.exe notes.txt" \
    "zvtool export cat.zdb "
# A drive by its device path.
check "null" "zvtool entries /dev/nul"

(( failures == 0 )) && print "all zsh completions as expected"
exit $(( failures > 0 ))
