#!/usr/bin/env bash
# A GlusterFS volume mounted twice on this machine, for the tests of nodes
# on several machines: each mount is its own client process, so every lock,
# read and write of one mount reaches the other only through the volume's
# server, as between two PCs.
#
#   gluster_bed.sh up DIR     starts glusterd, makes a volume on a brick in
#                             DIR/brick and mounts it on DIR/mount1 and
#                             DIR/mount2
#   gluster_bed.sh down DIR   unmounts, stops the volume and glusterd, and
#                             removes DIR
#   gluster_bed.sh cli DIR ARGS...
#                             the gluster command against the bed's glusterd
#                             (the volume's name is VOLUME in ARGS)
#
# The server and both clients run in a network namespace of their own
# (glusterd refuses a brick on a loopback address), on 192.0.2.1, an address
# that exists only there; the mounts themselves are ordinary mounts of this
# machine. The volume and mount options are the manual's (docs/sysop.md,
# "Nodes on several machines"); KV_GLUSTER_VOLUME_OPTIONS ("key value ...")
# and KV_GLUSTER_MOUNT_OPTIONS (glusterfs arguments) replace them, set
# empty for Gluster's defaults. Where the bed cannot be had (not root, no
# /dev/fuse, no glusterd) "up" prints why and exits with 77.
set -euo pipefail

SERVER=192.0.2.1
RECOMMENDED_VOLUME_OPTIONS="performance.write-behind off performance.stat-prefetch off performance.quick-read off"
RECOMMENDED_MOUNT_OPTIONS="--direct-io-mode=enable --attribute-timeout=0 --entry-timeout=0"
VOLUME_OPTIONS=${KV_GLUSTER_VOLUME_OPTIONS-$RECOMMENDED_VOLUME_OPTIONS}
MOUNT_OPTIONS=${KV_GLUSTER_MOUNT_OPTIONS-$RECOMMENDED_MOUNT_OPTIONS}

usage() {
  echo "usage: $0 up|down DIR | cli DIR ARGS..." >&2
  exit 2
}

unavailable() {
  echo "no GlusterFS bed: $*"
  exit 77
}

[ $# -ge 2 ] || usage
command=$1
dir=$(realpath -m "$2")
name=kv$(printf %s "$dir" | md5sum | cut -c1-10)
namespace=$name
volume=$name

gluster_cli() {
  gluster --mode=script --glusterd-sock="$dir/state/glusterd.socket" "$@"
}

in_namespace() {
  nsenter --net="/run/netns/$namespace" "$@"
}

write_glusterd_volfile() {
  cat >"$dir/state/glusterd.vol" <<EOF
volume management
    type mgmt/glusterd
    option working-directory $dir/state/lib
    option glusterd-sockfile $dir/state/glusterd.socket
    option transport-type socket
    option transport.socket.bind-address $SERVER
    option ping-timeout 0
    option event-threads 1
end-volume
EOF
}

check_available() {
  [ "$(id -u)" -eq 0 ] || unavailable "needs root (a network namespace, FUSE mounts)"
  [ -c /dev/fuse ] || unavailable "no /dev/fuse"
  for tool in glusterd gluster glusterfs ip nsenter; do
    command -v "$tool" >/dev/null || unavailable "no $tool (Debian: glusterfs-server glusterfs-client iproute2)"
  done
  ip netns add "$namespace" 2>/dev/null || unavailable "cannot make a network namespace"
}

mount_client() {
  local point=$1
  mkdir -p "$point"
  # shellcheck disable=SC2086 # the options are separate arguments
  in_namespace glusterfs --volfile-server=$SERVER --volfile-id="$volume" $MOUNT_OPTIONS \
    --log-file="$dir/state/$(basename "$point").log" "$point"
  for _ in $(seq 100); do
    mountpoint -q "$point" && return 0
    sleep 0.1
  done
  echo "the volume did not mount on $point" >&2
  return 1
}

up() {
  check_available
  mkdir -p "$dir/state/lib" "$dir/brick"
  write_glusterd_volfile
  ip -n "$namespace" link set lo up
  ip -n "$namespace" addr add "$SERVER/32" dev lo
  in_namespace glusterd -f "$dir/state/glusterd.vol" -p "$dir/state/glusterd.pid" \
    -l "$dir/state/glusterd.log"
  for _ in $(seq 100); do
    [ -S "$dir/state/glusterd.socket" ] && break
    sleep 0.1
  done
  gluster_cli volume create "$volume" "$SERVER:$dir/brick/data" force >/dev/null
  # shellcheck disable=SC2086 # key value pairs
  set -- $VOLUME_OPTIONS
  while [ $# -ge 2 ]; do
    gluster_cli volume set "$volume" "$1" "$2" >/dev/null
    shift 2
  done
  gluster_cli volume start "$volume" >/dev/null
  mount_client "$dir/mount1"
  mount_client "$dir/mount2"
}

down() {
  for point in "$dir/mount1" "$dir/mount2"; do
    mountpoint -q "$point" && { umount "$point" || umount -l "$point"; }
  done
  if [ -S "$dir/state/glusterd.socket" ]; then
    gluster_cli volume stop "$volume" force >/dev/null 2>&1 || true
  fi
  [ -f "$dir/state/glusterd.pid" ] && kill "$(cat "$dir/state/glusterd.pid")" 2>/dev/null || true
  for pidfile in /var/run/gluster/vols/"$volume"/*.pid; do
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
  done
  rm -rf "/var/run/gluster/vols/$volume"
  ip netns del "$namespace" 2>/dev/null || true
  rm -rf "$dir"
}

cli() {
  local args=()
  for arg in "$@"; do args+=("${arg//VOLUME/$volume}"); done
  gluster_cli "${args[@]}"
}

case $command in
  up) [ $# -eq 2 ] || usage; up ;;
  down) [ $# -eq 2 ] || usage; down ;;
  cli) shift 2; cli "$@" ;;
  *) usage ;;
esac
