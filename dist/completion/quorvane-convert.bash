# Completion of quorvane-convert's options, code pages and file names (bash).
_quorvane_convert() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $prev in
    --from | --to)
        mapfile -t COMPREPLY < <(compgen -W 'dos win koi mac iso rtf' -- "$cur")
        return
        ;;
    esac
    if [[ $cur == -?* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--from --to --pdos --help --version' -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -F _quorvane_convert quorvane-convert
