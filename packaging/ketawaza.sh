#!/bin/sh
# /usr/bin/ketawaza: starts ケタワザ筆算 on this PC's installation (see ketawaza(1)).
#
# The program takes its data tree from the path file "パスデータ.txt" beside its program folder. The
# packaged program lives in /usr/lib/ketawaza, beside no path file, so this launcher names the
# program folder of the school's own installation (made by `ketawaza --new-installation DIR`) in
# KETAWAZA_PROGRAM_FOLDER. Which installation, first found wins:
#   1. $KETAWAZA_INSTALLATION
#   2. the first line of ~/.config/ketawaza/installation (this user)
#   3. the first line of /etc/ketawaza/installation (every user of this PC)
#   4. ~/ケタワザ筆算
# An installation DIR holds DIR/パスデータ.txt and the program folder DIR/ケタワザ/.
# Nothing is made here: a PC without its installation gets the program's own message naming the
# path file it looked for, never a fresh installation that would split the school's results.
program=/usr/lib/ketawaza/ketawaza
program_folder_name=ケタワザ
user_setting="${XDG_CONFIG_HOME:-${HOME:-/nonexistent}/.config}/ketawaza/installation"
system_setting=/etc/ketawaza/installation

first_line() {
    # The first line, without a CR a Windows editor may have left.
    head -n 1 "$1" | tr -d '\r'
}

chosen_installation() {
    if [ -n "${KETAWAZA_INSTALLATION:-}" ]; then
        printf '%s\n' "$KETAWAZA_INSTALLATION"
    elif [ -r "$user_setting" ] && [ -n "$(first_line "$user_setting")" ]; then
        first_line "$user_setting"
    elif [ -r "$system_setting" ] && [ -n "$(first_line "$system_setting")" ]; then
        first_line "$system_setting"
    else
        printf '%s\n' "${HOME:-/nonexistent}/ケタワザ筆算"
    fi
}

# After a new installation: when this PC has no installation chosen yet, the new one becomes it
# (for every user when made by root, else for this user). An existing choice is never changed.
remember_installation() {
    dir=$(cd "$1" 2>/dev/null && pwd) || return 0
    if [ -n "${KETAWAZA_INSTALLATION:-}" ] || [ -s "$user_setting" ] || [ -s "$system_setting" ]; then
        echo "この PC で使うインストールは $(chosen_installation) のままです。"
        echo "$dir に切り替えるには、そのフォルダ名を $user_setting（この利用者）か"
        echo "$system_setting（この PC の全員）の 1 行目に書いてください。"
        return 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
        setting=$system_setting
    else
        setting=$user_setting
    fi
    if mkdir -p "$(dirname "$setting")" && printf '%s\n' "$dir" > "$setting"; then
        echo "この PC では今後 $dir を使います（設定: $setting）。"
        echo "メニューの「ケタワザ筆算」か、コマンド ketawaza で始めます。"
    else
        echo "設定ファイル $setting を書けませんでした。KETAWAZA_INSTALLATION=$dir を指定して起動してください。" >&2
    fi
}

case "${1:-}" in
    --version|--help|-h)
        exec "$program" "$@"
        ;;
    --new-installation)
        "$program" "$@"
        status=$?
        if [ "$status" -eq 0 ] && [ -n "${2:-}" ]; then
            remember_installation "$2"
        fi
        exit "$status"
        ;;
esac

if [ -z "${KETAWAZA_PROGRAM_FOLDER:-}" ]; then
    KETAWAZA_PROGRAM_FOLDER="$(chosen_installation)/$program_folder_name"
    export KETAWAZA_PROGRAM_FOLDER
fi
exec "$program" "$@"
