#!/usr/bin/env bash
# A signal from a logout or a script (SIGTERM, SIGINT, SIGHUP) quits the app as closing its
# window does: exit status 0, the plugin state and the wrapper's settings saved.
#
# Each run starts from a saved state that sets one parameter (LEFT DELAY 1234 ms) and holds
# no other parameter, so a state written by the app (all parameters) is told apart from the
# seed. After the signal the settings file must hold the app's full state with the change.
# Then the app restarts from that file, gets the same signal, and must save the change
# again (the window position it writes on quit was removed first, so the file is rewritten).
set -u
app="$1"
windowTool="$2"
probe="$3"
source "$(dirname "$0")/app_test_lib.sh"

work="$(mktemp -d)"
trap 'end_tracked; rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }

# run_until_signal <signal> <label>: starts the app, sends the signal, checks the exit.
run_until_signal() {
    start_app "$app" "$windowTool" "$work/app-$2.log" || { fail "$2" "the window did not appear"; return 1; }
    kill "-$1" "$app_pid"
    if ! wait_for_exit "$app_pid" 20; then
        fail "$2" "the app was still running 20 s after SIG$1"
        return 1
    fi
    [ "$exit_status" -eq 0 ] || fail "$2" "exit status $exit_status after SIG$1"
}

# expect_saved_delay <label>: the saved state is a whole one (247 parameters) with the change.
expect_saved_delay() {
    local saved
    saved="$("$probe" state-value "$settings" delayL)"
    case "$saved" in
        "247 1234"|"247 1234.0") ;;
        *) fail "$1" "saved state is \"$saved\", expected 247 parameters with delayL 1234" ;;
    esac
}

for signal in TERM INT HUP; do
    export HOME="$work/home-$signal" XDG_CONFIG_HOME="$work/home-$signal/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    settings="$XDG_CONFIG_HOME/Tovrani.settings"
    "$probe" seed-state "$settings" delayL 1234

    run_until_signal "$signal" "SIG$signal, first run" && expect_saved_delay "SIG$signal, first run"

    "$probe" remove "$settings" windowX
    "$probe" remove "$settings" windowY
    run_until_signal "$signal" "SIG$signal, after a restart" && expect_saved_delay "SIG$signal, after a restart"
    grep -q 'name="windowX"' "$settings" || fail "SIG$signal, after a restart" "the settings were not written on quit"
    echo "SIG$signal: done"
done

[ "$failures" -eq 0 ] || { cat "$work"/app-*.log; exit 1; }
echo "every signal quit saved the state"
