#!/usr/bin/env bash
# Every command, option and option value that zvtool's help names is in its manual page, in its
# bash completion and in every other completion given (zsh, fish), and the bash completion offers
# no option that the help does not name.
#   docs-cover-help-test.sh ZVTOOL MANUAL_SOURCE COMPLETION_FILE [OTHER_COMPLETION_FILE...]
set -uo pipefail
# Help texts are matched from here-strings, not pipes: under pipefail a grep -q that stops early
# leaves its writer a SIGPIPE, which pipefail would count as a failure.
zvtool=$1
manual=$2
completion=$3
others=("${@:4}")

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# In roff, a dash of an option is written \-.
in_manual() { grep -qF -- "${1//-/\\-}" "$manual"; }
in_completion() { grep -qwF -- "$1" "$completion"; }
# Names the word in each other completion; says which one lacks it.
in_others() {
    local file
    for file in "${others[@]}"; do
        grep -qwF -- "$1" "$file" || fail "$2 is not in $(basename "$file")"
    done
}

help_of() {
    local out status
    out=$("$zvtool" "$@" --help)
    status=$?
    [ $status -eq 0 ] || fail "zvtool $* --help exits with $status"
    printf '%s\n' "$out"
}

tool_help=$(help_of)
commands=$(printf '%s\n' "$tool_help" | sed -n '/^commands:/,/^[^ ]/s/^  \([a-z][a-z]*\) .*/\1/p')
[ -n "$commands" ] || fail "no commands found in zvtool --help"

for command in $commands; do
    in_manual ".BI $command " || in_manual ".B zvtool $command" || fail "$command is not in the manual"
    grep -q "compgen -W '[^']*\b$command\b" "$completion" || fail "$command is not completed"
    in_others "$command" "the command $command"
    help=$(help_of "$command")
    for option in $(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
        in_manual "$option" || fail "$command $option is not in the manual"
        in_completion "$option" || fail "$command $option is not in the completion"
        in_others "${option#--}" "$command $option"
    done
    # Values listed as A|B|C after an option.
    for values in $(printf '%s\n' "$help" | grep -oE -- '--[a-z-]+[ =][a-z]+(\|[a-z]+)+' | sed 's/.*[ =]//'); do
        for value in ${values//|/ }; do
            in_manual "$value" || fail "$command value $value is not in the manual"
            in_completion "$value" || fail "$command value $value is not in the completion"
            in_others "$value" "$command value $value"
        done
    done
    offered=$(bash -c 'source "$1" && _zvtool_options "$2"' completion "$completion" "$command")
    for option in $offered; do
        [ "$option" = --help ] && continue
        grep -qwF -- "$option" <<<"$help" || fail "the completion offers $command $option, which zvtool does not take"
    done
done
for option in --help --version; do
    grep -qwF -- "$option" <<<"$tool_help" || fail "zvtool --help does not name $option"
    in_manual "$option" || fail "$option is not in the manual"
    in_completion "$option" || fail "$option is not in the completion"
    in_others "${option#--}" "$option"
done

[ $failures -eq 0 ] && echo "the manual and the completion cover every command and option of the help"
exit $((failures > 0))
