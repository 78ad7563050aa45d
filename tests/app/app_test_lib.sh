# Shared by the app tests (source it): starting the app on the current X display, waiting for
# it, and ending only the processes a test started, each by its own id.

started_pids=()

# Remembers a process for the clean-up at exit.
track() { started_pids+=("$1"); }

# Asks every tracked process that still runs to end, then forces those that do not.
end_tracked() {
    local pid
    for pid in "${started_pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    for _ in $(seq 1 50); do
        local running=0
        for pid in "${started_pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=1; done
        [ "$running" -eq 0 ] && return
        sleep 0.1
    done
    for pid in "${started_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
}

# wait_until <seconds> <command...>: polls the command every 0.1 s until it succeeds or the
# time (wall clock, however slow each poll is) has passed.
wait_until() {
    local deadline=$(( SECONDS + $1 ))
    shift
    while true; do
        "$@" && return 0
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.1
    done
}

# start_app <app> <window tool> <log file>: starts the app and waits until its own window
# (found by process id: other app tests may run on the same display) is on screen; the window
# tool first creates the window-manager atoms a bare Xvfb lacks. Sets app_pid. Returns
# non-zero when the window does not appear within 60 s.
start_app() {
    local app="$1" windowTool="$2" log="$3"
    rm -f "$log.pid"
    "$windowTool" "Tovrani" 60 --wait-only --pid-file "$log.pid" > "$log.window" 2>&1 &
    local windowPid=$!
    track "$windowPid"
    wait_until 10 grep -qs ready "$log.window"
    "$app" > "$log" 2>&1 &
    app_pid=$!
    track "$app_pid"
    echo "$app_pid" > "$log.pid"
    wait "$windowPid" || { cat "$log.window" "$log"; return 1; }
}

# wait_for_exit <pid> <seconds>: waits for the process to end; sets exit_status (-1 when it
# is still running after the time).
wait_for_exit() {
    local pid="$1"
    exit_status=-1
    wait_until "$2" eval "! kill -0 $pid 2>/dev/null" || return 1
    wait "$pid"
    exit_status=$?
}
