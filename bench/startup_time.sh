#!/usr/bin/env bash
# The time from launching the program to its main window shown, as a user waits for it: each
# run starts the program on a fresh X display and waits for the window to be mapped; the
# settings of a past session (every window's place, the display choices) are there to restore.
#   startup_time.sh PROGRAM [RUNS]   (run under xvfb-run -a)
set -euo pipefail
program=$(realpath "$1")
runs=${2:-11}
home=$(mktemp -d)
trap 'pkill -f "$program" 2>/dev/null || true; rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home

# Waits until the main window is shown, looking every few milliseconds; gives up after 10 s.
shown() {
  local tries=0
  until xdotool search --onlyvisible --name '^Halvora$' >/dev/null 2>&1; do
    ((++tries < 2000)) || { echo "the main window was not shown" >&2; exit 1; }
    sleep 0.005
  done
}

# A past session: the program started and stopped once, its settings written.
"$program" >/dev/null 2>&1 &
pid=$!
shown
kill "$pid"
wait "$pid" 2>/dev/null || true

times=()
for ((run = 0; run < runs; ++run)); do
  start=$(date +%s%N)
  "$program" >/dev/null 2>&1 &
  pid=$!
  shown
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  times+=($(((end - start) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "launch to main window shown, $runs runs (ms): $(echo $sorted)"
echo "median: $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms"
