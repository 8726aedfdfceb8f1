# shellcheck shell=bash
# shellcheck disable=SC2034 # the variables set here are read by the scripts that source it
# Wine as every script of Kelmora's runs a Windows program: the test runner (wine-run.sh), the
# Windows walk (tests/windows/walk.sh) and the package check (packaging/windows/check.sh).
#   source tests/support/wine.sh
#   wine_prefix PREFIX          exports WINEPREFIX; makes the prefix on first use, behind a lock
#   wine_serve SECONDS|forever  a wineserver that outlasts its programs
#   wine_chinese LOCALE-DIR     $wine_env: the environment of a user of zh_CN
#   wine_desktop PREFIX LOCALE-DIR  all of these for programs in one virtual desktop
#   windows_setting KEY NAME VALUE  a value of the prefix's registry
#   env "${wine_env[@]}" "$wine" PROGRAM ARGUMENT…
# A 64-bit prefix; Wine's .NET and HTML helpers are never offered, and no menu entry of this
# machine's desktop is made from a Windows shortcut (winemenubuilder would write them into HOME).

# Debian 12's Wine 8 has a loader for each word size and keeps them off PATH: the 64-bit one is
# /usr/lib/wine/wine64, and /usr/bin/wine, a wrapper, prefers the 32-bit one and, lacking it,
# writes a hint to install it on standard error. Debian 13's Wine 10 runs both sizes in one
# loader (WoW64) and has no wine64: there /usr/bin/wine is the loader.
if [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    wine=$(command -v wine) || {
        echo "Wine is not installed (scripts/packages.sh lists it)" >&2
        exit 1
    }
fi
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# What the programs run under; wine_chinese sets it.
wine_env=()

# quietly COMMAND…: runs COMMAND with none of this script's files, nor the lock (descriptor 9):
# what Wine leaves running (wineserver, its services) must not hold them, lest a caller reading
# the output to its end wait for it too.
quietly() {
    "$@" </dev/null >/dev/null 2>&1 9>&-
}

# wine_prefix PREFIX: the prefix, made by wineboot on first use (PREFIX/made tells it is); the
# first script to need it makes it, those started beside it wait for that. Wineboot's output
# is in PREFIX.log.
wine_prefix() {
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$1")
    [ ! -f "$WINEPREFIX/made" ] || return 0
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -f "$WINEPREFIX/made" ]; then
        rm -rf "$WINEPREFIX"
        mkdir "$WINEPREFIX"
        timeout 300 env "${wine_env[@]}" "$wine" wineboot --init </dev/null >"$WINEPREFIX.log" \
            2>&1 9>&- || {
            cat "$WINEPREFIX.log" >&2
            echo "wineboot could not make the Wine prefix $WINEPREFIX" >&2
            exit 1
        }
        touch "$WINEPREFIX/made"
    fi
    exec 9>&-
}

# wine_serve SECONDS|forever: starts a wineserver for the prefix that stays SECONDS after its
# last program ends, or until `wineserver -k`; fails when one runs already. A Wine program costs
# about 2.4 s more to start when the wineserver comes and goes with it.
wine_serve() {
    local persistence=-p
    [ "$1" == forever ] || persistence=-p$1
    quietly wineserver "$persistence"
}

# private_locale LOCALE-DIR LANGUAGE: the glibc locale LANGUAGE.UTF-8 (zh_CN, en_US) made in
# LOCALE-DIR, for programs given LOCPATH=LOCALE-DIR: this machine may lack it, and gets none.
private_locale() {
    mkdir -p "$1"
    [ -d "$1/$2.UTF-8" ] || localedef -i "$2" -f UTF-8 "$1/$2.UTF-8" || {
        echo "localedef could not make $2.UTF-8 in $1" >&2
        exit 1
    }
}

# wine_chinese LOCALE-DIR: $wine_env for a user of zh_CN.UTF-8, its locale made in LOCALE-DIR:
# Wine takes Windows' user locale and code pages from it, and opens paths that hold Chinese
# characters only in a UTF-8 locale. LC_ALL, so that the caller's own locale variables change
# none of it.
wine_chinese() {
    private_locale "$1" zh_CN
    wine_env=(LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 LOCPATH="$1")
}

# windows_setting KEY NAME VALUE: sets a string value in the prefix's registry.
windows_setting() {
    env "${wine_env[@]}" "$wine" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1 || {
        echo "could not set $2 under $1 in the Wine prefix" >&2
        exit 1
    }
}

# wine_desktop PREFIX LOCALE-DIR: the prefix, for a user of zh_CN, in which every program runs
# in one virtual desktop of 1024×768 (with no window manager, keys reach a box reliably only
# there) and the decimal separator is "."; and a wineserver that lasts until `wineserver -k`.
wine_desktop() {
    wine_chinese "$2"
    wine_prefix "$1"
    windows_setting 'HKCU\Software\Wine\Explorer' Desktop Default
    windows_setting 'HKCU\Software\Wine\Explorer\Desktops' Default 1024x768
    windows_setting 'HKCU\Control Panel\International' sDecimal .
    # Wine's explorer reads which desktop to show as it starts: the lasting wineserver starts
    # once the one that made the prefix has ended with its programs.
    timeout 60 wineserver -w || {
        echo "Wine's programs still running 60 s after the prefix was made" >&2
        exit 1
    }
    wine_serve forever || {
        echo "a wineserver runs already for $WINEPREFIX" >&2
        exit 1
    }
}
