#!/usr/bin/env bash
# Makes sure the Debian packages of tools/packages.txt are installed: every
# one, or with "sample" only those marked for tools/run-sample.sh. As root it
# installs what is missing (without recommended packages); as any other
# user it prints the one apt-get line to run and fails.
set -euo pipefail
list="$(dirname "$0")/packages.txt"
wanted=()
while read -r package mark; do
  case "$package" in ''|'#'*) continue ;; esac
  if [ "${1:-}" != sample ] || [ "$mark" = sample ]; then wanted+=("$package"); fi
done <"$list"
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Some Debian packages are missing. Install them as root, then run this again:" >&2
  echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing the missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get -qq update
apt-get install -y -q --no-install-recommends "${missing[@]}"
