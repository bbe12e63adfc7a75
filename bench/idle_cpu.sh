#!/usr/bin/env bash
# How much CPU kvscan uses while it waits at a prompt: a local scan of the
# bundled sample host waits at its menu, once on a terminal (a tmux pane)
# and once with its keyboard on an open pipe; each time the CPU time used
# over 10 seconds is given as a share of one core. The target is under 2%.
# Usage: bench/idle_cpu.sh [KVSCAN_BINARY]   (default build/test/kvscan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/test/kvscan}")
seconds=10
ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
socket="kvscan-idle-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export QJ=ZAP KVSCAN_DRIVE_C="$root/sample"
arguments=(/L '/P=C:\KV\' /NOLOG)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {
  local pid=$1 label=$2 before after
  sleep 2  # past the start-up, waiting at the menu
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v used=$((after - before)) -v ticks="$ticks" -v s="$seconds" -v label="$label" \
    'BEGIN { printf "%-18s %.2f%% of one core (%d ticks in %d s)\n", label ":", 100 * used / ticks / s, used, s }'
}

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "exec env QJ=ZAP KVSCAN_DRIVE_C=$(printf %q "$root/sample") $(printf '%q ' "$binary" "${arguments[@]}")"
measure "$(tmux -L "$socket" list-panes -F '#{pane_pid}')" "on a terminal"
tmux -L "$socket" kill-server

sleep $((seconds + 5)) | "$binary" "${arguments[@]}" >/dev/null 2>&1 &
binary_pid=$!
measure "$binary_pid" "keys from a pipe"
kill "$binary_pid" 2>/dev/null || true
wait 2>/dev/null || true
