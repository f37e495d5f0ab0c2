# fish completion for zvtool

# How many operands come after the command, before the word being completed, skipping options
# and the values of those that take one.
function __zvtool_operands
    set -l count 0
    set -l value_next 0
    set -l ended 0
    for word in (commandline -opc)[3..-1]
        if test $value_next -eq 1
            set value_next 0
        else if test $ended -eq 1
            set count (math $count + 1)
        else
            switch $word
                case --
                    set ended 1
                case --cd --category --name --description --format
                    set value_next 1
                case '-?*'
                case '*'
                    set count (math $count + 1)
            end
        end
    end
    echo $count
end

# Folders, and the files whose extension is one of the arguments (letter case ignored); a CD drive
# by its device path takes any name under /dev/.
function __zvtool_files
    set -l token (commandline -ct)
    if string match -q -- '/dev/*' $token
        __fish_complete_path $token
        return
    end
    set -l extensions (string join '|' -- $argv)
    for path in $token*
        if test -d $path
            echo $path/
        else if string match -qri -- "\.($extensions)\$" $path
            echo $path
        end
    end
end

complete -c zvtool -f

complete -c zvtool -n __fish_use_subcommand -s h -l help -d 'Print the usage'
complete -c zvtool -n __fish_use_subcommand -s V -l version -d 'Print the version'
complete -c zvtool -n __fish_use_subcommand -a info -d 'The file version, the number of titles and the CD labels'
complete -c zvtool -n __fish_use_subcommand -a list -d 'One line per title: CD, category and name'
complete -c zvtool -n __fish_use_subcommand -a export -d 'The text export or CSV of the catalogue'
complete -c zvtool -n __fish_use_subcommand -a search -d 'The titles whose name or description contains a text'
complete -c zvtool -n __fish_use_subcommand -a entries -d 'The title entries of CD menus or images'
complete -c zvtool -n __fish_use_subcommand -a import -d 'Import CD menus or images into a catalogue'
complete -c zvtool -n __fish_use_subcommand -a cds -d 'The CDs held, per category, and the numbers missing'
complete -c zvtool -n __fish_use_subcommand -a duplicates -d 'The names found on more than one CD'

set -l commands info list export search entries import cds duplicates
complete -c zvtool -n "__fish_seen_subcommand_from $commands" -s h -l help -d 'Print the usage of the command'
complete -c zvtool -n '__fish_seen_subcommand_from info search entries import cds duplicates' -l format -x -a 'text json' -d 'The output'
complete -c zvtool -n '__fish_seen_subcommand_from list' -l format -x -a 'text tsv json' -d 'The output'
complete -c zvtool -n '__fish_seen_subcommand_from export' -l format -x -a 'text csv' -d 'The export'

complete -c zvtool -n '__fish_seen_subcommand_from list' -l cd -x -d 'Only the titles of one CD (0: all)'
complete -c zvtool -n '__fish_seen_subcommand_from list' -l category -x -a 'application game various unknown' -d 'Only the titles of a category'
complete -c zvtool -n '__fish_seen_subcommand_from list' -l name -x -d 'Only the titles whose name contains a text'
complete -c zvtool -n '__fish_seen_subcommand_from list' -l description -x -d 'Only the titles whose description contains a text'
complete -c zvtool -n '__fish_seen_subcommand_from search; and not __fish_contains_opt name description' -l name -x -d 'Search the names'
complete -c zvtool -n '__fish_seen_subcommand_from search; and not __fish_contains_opt name description' -l description -x -d 'Search the descriptions'
complete -c zvtool -n '__fish_seen_subcommand_from import; and not __fish_contains_opt keep replace' -l replace -d 'Replace the titles already held'
complete -c zvtool -n '__fish_seen_subcommand_from import; and not __fish_contains_opt keep replace' -l keep -d 'Keep the titles already held'

complete -c zvtool -n '__fish_seen_subcommand_from info list search cds duplicates; and test (__zvtool_operands) -eq 0' -a '(__zvtool_files zdb)'
complete -c zvtool -n '__fish_seen_subcommand_from export; and test (__zvtool_operands) -eq 0' -a '(__zvtool_files zdb)'
complete -c zvtool -n '__fish_seen_subcommand_from export; and test (__zvtool_operands) -eq 1' -F
complete -c zvtool -n '__fish_seen_subcommand_from entries' -a '(__zvtool_files exe iso cue bin nrg)'
# Menus and images first, the catalogue last: while typing, either may come.
complete -c zvtool -n '__fish_seen_subcommand_from import' -a '(__zvtool_files exe iso cue bin nrg zdb)'
