# bash completion for tavelin-cli: the commands come from the program's own --help.
_tavelin_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    if [ "$COMP_CWORD" -eq 1 ] || { [ "$COMP_CWORD" -eq 3 ] && [ "${COMP_WORDS[1]}" = --home ]; }; then
        local commands
        commands=$("${COMP_WORDS[0]}" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | sort -u)
        COMPREPLY=($(compgen -W "$commands --home --help --version" -- "$cur"))
        return
    fi
    if [ "$prev" = palette ] || [ "$prev" = recovery ]; then
        local subcommands
        subcommands=$("${COMP_WORDS[0]}" "$prev" --help 2>/dev/null | sed -n "s/^  $prev \([a-z]*\).*/\1/p")
        COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
        return
    fi
    if [ "$prev" = --home ]; then
        COMPREPLY=($(compgen -d -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -o filenames -F _tavelin_cli tavelin-cli
