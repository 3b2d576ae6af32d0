# bash completion for zorvane-cli: subcommands, options, mapping types and file names.
# Installed as /usr/share/bash-completion/completions/zorvane-cli, or sourced by hand.
# The lists follow the program's tables; tests/cli/completion_test.sh checks them against
# the program's help.

_zorvane_cli() {
    local subcommands="snes2pc pc2snes detect info patch cheat map read free checksum labels help"
    local types="lorom lorom-upper hirom exlorom exhirom zsnes-ram zsnes-vram sa1 superfx norom sdd1 spc7110"
    local chips="--sa1-banks= --bmaps= --sdd1-banks= --spc7110-banks="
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
            options="--type= --header --no-header --raw --json $chips --rom= --board --as-typed --filter --verbose --help"
            ;;
        detect | info) options="--json --help" ;;
        patch) options="--type= --header --no-header --json $chips --rom= --board --source= --help" ;;
        cheat) options="--type= --header --no-header --json $chips --rom= --board --encode --help" ;;
        map) options="--type= --header --no-header --json $chips --rom= --board --help" ;;
        read) options="--type= --header --no-header --json $chips --rom= --board --pc --pointers= --size= --bank= --help" ;;
        free) options="--type= --header --no-header --json $chips --rom= --board --min= --byte= --help" ;;
        checksum) options="--type= --header --no-header --json --rom= --ips= --force --help" ;;
        labels)
            options="--type= --header --no-header $chips --rom= --board --from= --to= --sort= --only= --fix-names --verbose --help"
            ;;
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

    # The values of labels' own options, written "--to=mlb" or "--to mlb".
    if [[ -z $ended && $sub == labels ]]; then
        local option=$prev
        [[ $prev == = ]] && option=$before
        [[ $cur == = ]] && option=$prev
        local values=""
        case $option in
            --from | --to) values="sym mlb asm json" ;;
            --sort) values="input address name" ;;
        esac
        if [[ -n $values ]]; then
            local typed=$cur
            [[ $cur == = ]] && typed=""
            mapfile -t COMPREPLY < <(compgen -W "$values" -- "$typed")
            return 0
        fi
    fi

    if [[ -z $ended && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi

    case $sub in
        help) mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur") ;;
        detect | info | patch | free | checksum | labels)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            ;;
    esac
    return 0
}

complete -F _zorvane_cli zorvane-cli
