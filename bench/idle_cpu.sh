#!/usr/bin/env bash
# How much CPU kvscan uses while it waits at a prompt: a scan of the bundled
# sample host waits at its menu, locally on a terminal (a tmux pane),
# locally with its keyboard on an open pipe, and for a caller on a TCP line
# (status rows drawn on the terminal), and for a caller who holds the line
# with XOFF once the scan has begun (the door waits to write); each time the
# CPU time used over 10 seconds is given as a share of one core. The target
# is under 2% at the prompt and 0.5% on the held line.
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

# A caller on COM1: the door file names record 0 ("Sysop") of the sample.
line_port=$((40000 + $$ % 20000))
PYTHONPATH="$root/tools" python3 -c 'import make_host
make_host.write_door_file("KVDOORS.DAT", 0, "Sysop", security_level=999, baud_rate=19200,
                          com_port=1, system_dir="C:\\KV\\")'
# The caller stays $((seconds + 4)) seconds; with XOFF it holds the line
# from the scan's first output on.
call() {
  local label=$1 keys=$2
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "exec env KVSCAN_COM1=listen:127.0.0.1:$line_port KVSCAN_DRIVE_C=$(printf %q "$root/sample") $(printf %q "$binary") /NOLOG"
  sleep 1
  python3 -c 'import socket, sys, time
caller = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
end = time.monotonic() + float(sys.argv[2])
caller.settimeout(1)
received = b""
while b"[A Q S] " not in received and time.monotonic() < end:
    try:
        received += caller.recv(4096)
    except socket.timeout:
        pass
caller.sendall(bytes.fromhex(sys.argv[3]))
time.sleep(max(end - time.monotonic(), 0))' "$line_port" $((seconds + 4)) "$keys" &
  measure "$(tmux -L "$socket" list-panes -F '#{pane_pid}')" "$label"
  wait 2>/dev/null || true
  tmux -L "$socket" kill-server 2>/dev/null || true
}
call "caller on a line" ""
call "line held (XOFF)" "1341"  # XOFF, then A
