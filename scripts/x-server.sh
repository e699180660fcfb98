# Helpers for the scripts and tests that show a window in a virtual X server
# (Xvfb, no window manager); sourced. They need Xvfb and xdotool.

# wait_for COMMAND...: runs the command until it succeeds, for at most TRIES
# tenths of a second (default 200: 20 s); returns 1 when it never does.
wait_for() {
  local tries=${TRIES:-200}
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# must_wait_for COMMAND...: the same, ending the script when it never does.
must_wait_for() {
  wait_for "$@" || { echo "gave up waiting for: $*" >&2; exit 1; }
}

# start_xvfb LOG: starts Xvfb, its messages in LOG, on a display of its own
# away from the low numbers that real sessions and other runs take first;
# sets xvfb_pid, exports DISPLAY and returns once a client really connects
# (a display just named may not serve clients yet on a loaded machine).
# Says why and returns 1 when it cannot. -noreset: the server would
# otherwise reset whenever its last client leaves (the probe, for one), and
# a program connecting meanwhile can fail.
start_xvfb() {
  local log=$1 fifo ready="" attempt display
  fifo=$(mktemp -u)
  xvfb_pid=
  for attempt in $(seq 10); do
    display=$((100 + RANDOM % 900))
    [ -e "/tmp/.X$display-lock" ] && continue
    rm -f "$fifo"
    mkfifo "$fifo"
    # Xvfb names the display once it is ready, or ends at once when that
    # display is taken: then another one.
    Xvfb ":$display" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" 2>"$log" &
    xvfb_pid=$!
    read -r ready <"$fifo" && break
    wait "$xvfb_pid" || true
    xvfb_pid=
  done
  rm -f "$fifo"
  if [ -z "$xvfb_pid" ]; then
    echo "Xvfb did not start: $(cat "$log" 2>/dev/null)" >&2
    return 1
  fi
  export DISPLAY=":$ready"
  if ! TRIES=300 wait_for xdotool getdisplaygeometry; then
    echo "no client could connect to Xvfb on $DISPLAY within 30 s: $(xdotool getdisplaygeometry 2>&1)" >&2
    return 1
  fi
}
