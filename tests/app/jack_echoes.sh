#!/usr/bin/env bash
# The app as shipped, end to end through a running JACK server: a click played into it must
# come back with the engine's echoes (437.5 ms left and 661.3 ms right by default) at the
# engine's levels. A dummy JACK server stands in for the sound card. Skipped (exit 77) only
# when the JACK server or its command-line tools are not installed.
set -u
app="$1"
windowTool="$2"
probe="$3"
source "$(dirname "$0")/app_test_lib.sh"

for tool in jackd jack_lsp jack_connect jack-play jack-record; do
    if ! command -v "$tool" > /dev/null; then
        echo "SKIPPED: '$tool' is not installed (packages jackd2 and jack-tools, see scripts/install-deps.sh)"
        exit 77
    fi
done

work="$(mktemp -d)"
trap 'end_tracked; rm -rf "$work"' EXIT

export HOME="$work" XDG_CONFIG_HOME="$work/.config"
export JACK_DEFAULT_SERVER="tovrani-test-$$-$RANDOM" JACK_NO_AUDIO_RESERVATION=1
export JACK_NO_START_SERVER=1 # no client may start a server of its own
mkdir -p "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/Tovrani.settings"

fail() {
    echo "FAIL: $1"
    for log in "$work"/*.log; do echo "== $log"; cat "$log"; done
    exit 1
}

# has_port <name>: the port exists on our server.
has_port() { jack_lsp 2> /dev/null | grep -qx "$1"; }

"$probe" set "$settings" audioSetup '<DEVICESETUP deviceType="JACK" audioOutputDeviceName="Auto-connect ON" audioInputDeviceName="Auto-connect ON" audioDeviceRate="48000.0" audioDeviceBufferSize="512"/>'
"$probe" set "$settings" shouldMuteInput 0
"$probe" click "$work/click.wav" || fail "could not write the click"

# Synchronous mode with a 5 s client timeout: on a busy machine the cycles run late instead
# of dropping a client's output.
jackd -S -t 5000 -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
track $!
wait_until 30 has_port system:playback_1 || fail "the JACK server did not start"

start_app "$app" "$windowTool" "$work/app.log" || fail "the app's window did not appear"
wait_until 30 has_port Tovrani:out_2 || fail "the app did not open the JACK device"

# One recording of the app's outputs and the player's while the player plays the click (2 s
# into its file, time enough to connect it); the recorder stops a second after the player.
record_click() {
    rm -f "$work/recording.wav"
    jack-record -b 262144 -n 4 -t 60 "$work/recording.wav" > "$work/record.log" 2>&1 &
    local recorder=$!
    track "$recorder"
    wait_until 20 has_port "jack-record-$recorder:in_4" || { echo "the recorder did not start"; return 1; }
    jack_connect Tovrani:out_1 "jack-record-$recorder:in_1" && jack_connect Tovrani:out_2 "jack-record-$recorder:in_2" \
        || { echo "could not connect the app to the recorder"; return 1; }

    jack-play -b 32768 "$work/click.wav" > "$work/play.log" 2>&1 &
    local player=$!
    track "$player"
    wait_until 20 has_port "jack-play-$player:out_2" || { echo "the player did not start"; return 1; }
    for side in 1 2; do
        jack_connect "jack-play-$player:out_$side" "Tovrani:in_$side" \
            && jack_connect "jack-play-$player:out_$side" "jack-record-$recorder:in_$((side + 2))" \
            || { echo "could not connect the player"; return 1; }
    done

    wait_for_exit "$player" 30 || { echo "the player did not finish"; return 1; }
    sleep 1
    kill -INT "$recorder" # it closes its file on SIGINT
    wait_for_exit "$recorder" 20 || { echo "the recorder did not stop"; return 1; }
}

# A recording that misses the click, or is disturbed by an overloaded machine, is taken
# again (three tries at most).
result=1
for attempt in 1 2 3; do
    if record_click; then
        "$probe" check-echoes "$work/recording.wav"
        result=$?
        [ "$result" -eq 0 ] && break
    fi
    echo "attempt $attempt did not succeed"
done

[ "$result" -eq 0 ] || fail "the app's echoes do not match the engine's"

# A quit while the device runs is orderly too.
kill -TERM "$app_pid"
wait_for_exit "$app_pid" 20 || fail "the app did not quit on SIGTERM"
[ "$exit_status" -eq 0 ] || fail "the app exited with status $exit_status"
echo "the app's echoes match the engine's"
