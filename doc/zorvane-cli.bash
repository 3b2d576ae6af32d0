# bash completion for zorvane-cli: subcommands, options, mapping types and file names.
# Installed as /usr/share/bash-completion/completions/zorvane-cli, or sourced by hand.
# The lists follow the program's tables; tests/cli/completion_test.sh checks them against
# the program's help.

_zorvane_cli() {
    local subcommands="snes2pc pc2snes detect info patch cheat map read free checksum help"
    local types="lorom lorom-upper hirom exlorom exhirom zsnes-ram zsnes-vram sa1 superfx norom"
    local sa1="--sa1-banks= --bmaps="
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local before=""
    ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD - 2]}
    COMPREPLY=()

    # The subcommand is the first word that is no option; "--" ends the options.
    local i sub="" ended=""
    for ((i = 1; i < COMP_CWORD; i++)); do
        local word=${COMP_WORDS[i]}
        if [[ -n $sub ]]; then
            [[ $word == -- ]] && ended=1
        elif [[ $word != -* ]]; then
            sub=$word
        fi
    done

    if [[ -z $sub ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help --version" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
        fi
        return 0
    fi

    local options=""
    case $sub in
        snes2pc | pc2snes)
            options="--type= --header --no-header --raw --json $sa1 --rom= --as-typed --filter --verbose --help"
            ;;
        detect | info) options="--json --help" ;;
        patch) options="--type= --header --no-header --json $sa1 --rom= --source= --help" ;;
        cheat) options="--type= --header --no-header --json $sa1 --rom= --encode --help" ;;
        map) options="--type= --header --no-header --json $sa1 --rom= --help" ;;
        read) options="--type= --header --no-header --json $sa1 --rom= --pc --pointers= --size= --bank= --help" ;;
        free) options="--type= --header --no-header --json $sa1 --rom= --min= --byte= --help" ;;
        checksum) options="--type= --header --no-header --json --rom= --ips= --force --help" ;;
        help) options="--help" ;;
    esac

    if [[ -z $ended && $options == *--type=* ]]; then
        # bash splits "--type=hi" into "--type" "=" "hi".
        if [[ $prev == -t || $prev == --type || ($prev == = && $before == --type) ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$types" -- "$cur")
            return 0
        fi
        if [[ $cur == = && $prev == --type ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$types")
            return 0
        fi
        if [[ $cur == -t?* ]]; then
            mapfile -t COMPREPLY < <(compgen -P -t -W "$types" -- "${cur#-t}")
            return 0
        fi
    fi

    # A file after --rom, --source and --ips (bash splits "--rom=x" as for --type).
    if [[ -z $ended && ($prev == --rom || $prev == --source || $prev == --ips ||
        ($prev == = && ($before == --rom || $before == --source || $before == --ips))) ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "${cur#=}")
        return 0
    fi

    if [[ -z $ended && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi

    case $sub in
        help) mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur") ;;
        detect | info | patch | free | checksum)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            ;;
    esac
    return 0
}

complete -F _zorvane_cli zorvane-cli
