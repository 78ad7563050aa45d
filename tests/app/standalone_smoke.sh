#!/usr/bin/env bash
# Starts the standalone app on the current X display, waits for its window, closes it like a
# user would and checks that the app quits cleanly within a few seconds.
set -u
app="$1"
closer="$2"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config"

# Only this app's window: other app tests may run on the same display at the same time.
"$closer" "Tovrani" 30 --pid-file "$home/app.pid" > "$home/closer.log" 2>&1 &
closerPid=$!

for _ in $(seq 1 100); do
    grep -q ready "$home/closer.log" && break
    sleep 0.1
done

"$app" > "$home/app.log" 2>&1 &
pid=$!
echo "$pid" > "$home/app.pid"

if ! wait "$closerPid"; then
    kill -9 "$pid" 2>/dev/null
    cat "$home/closer.log" "$home/app.log"
    exit 1
fi

# A quick quit takes well under a second; a loaded machine running a sanitizer build can be
# many times slower, so only a quit that never comes counts.
for _ in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        cat "$home/app.log"
        if [ "$status" -ne 0 ]; then
            echo "app exited with status $status"
            exit 1
        fi
        # Quitting saves the plugin state into the wrapper's settings file.
        if ! grep -q "filterState" "$home/.config/Tovrani.settings" 2>/dev/null; then
            echo "no saved state in $home/.config/Tovrani.settings"
            exit 1
        fi
        exit 0
    fi
    sleep 0.1
done

echo "app did not quit within 30 s"
# Where it hangs, for whoever reads the log.
if command -v gdb > /dev/null; then
    gdb -batch -p "$pid" -ex "thread apply all bt" 2>&1 | grep -E "^Thread|^#" | head -200
fi
kill -9 "$pid" 2>/dev/null
cat "$home/app.log"
exit 1
