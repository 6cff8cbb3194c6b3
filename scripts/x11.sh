# Shell helpers for the scripts that drive a real X server; source it.

# Runs the calling script again inside a fresh Xvfb (with -noreset, so that
# each program start does not pay for a server reset), unless it already
# runs in one. Extra commands to wrap the script in may follow "--".
in_xvfb() {
  [ -n "${KORVENA_IN_XVFB:-}" ] && return 0
  export KORVENA_IN_XVFB=1
  local size=${KORVENA_SCREEN:-1024x768}
  exec xvfb-run -a -s "-screen 0 ${size}x24 -noreset" "$@"
}

# Waits up to ten seconds for process $1 to end; fails if it does not.
wait_exit() {
  local pid=$1
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Client-area origin of window $1, whatever frame the window manager adds.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}
