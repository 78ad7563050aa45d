#!/usr/bin/env bash
# Runs one test program on a virtual X display of its own.
#
# Test programs running side by side on one shared display disturb each other: taking the
# keyboard focus closes another program's open pop-up menu, the pointer and the clipboard
# are shared, and one program's window can vanish while another asks about it. A private
# Xvfb server per test process removes all of that at the cost of a fraction of a second.
# Listing the tests needs no display. Without Xvfb the program runs on the current display.
set -u

for arg in "$@"; do
    [[ "$arg" == --gtest_list_tests ]] && exec "$@"
done

command -v Xvfb > /dev/null || exec "$@"

ready="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1280x24 -nolisten tcp 3> "$ready" > /dev/null 2>&1 &
server=$!
trap 'kill "$server" 2> /dev/null; wait "$server" 2> /dev/null; rm -f "$ready"' EXIT
trap 'exit 143' TERM INT HUP

# The server writes its display number once it accepts clients.
for _ in $(seq 1000); do
    [[ -s "$ready" ]] && break
    kill -0 "$server" 2> /dev/null || break
    sleep 0.01
done

number="$(head -n 1 "$ready")"
if [[ -z "$number" ]]; then
    echo "run-on-own-display: Xvfb did not start; using the shared display" >&2
    "$@"
    exit $?
fi

DISPLAY=":$number" "$@"
