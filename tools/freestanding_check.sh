#!/usr/bin/env bash
# Compiles program files as the DOS build does (16-bit, freestanding) and
# fails when one of them needs the C++ library, exceptions or the heap.
# Usage: freestanding_check.sh INCLUDE_DIR FILE...
set -u
include_dir=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags=(-m16 -march=i386 -Os -ffreestanding -nostdinc++ -fno-exceptions -fno-rtti -fno-pic
       -fno-asynchronous-unwind-tables -std=c++20 -Wall -Wextra -I"$include_dir" -c)
# Symbols that only the hosted C++ runtime provides.
forbidden='^(malloc|calloc|realloc|free|_Zn[wa]|_Zd[la]|__cxa_|__gxx_personality|_Unwind_|_ZTI|_ZTV|_ZSt|_ZNSt)'
failed=0
for file in "$@"; do
  object="$work/$(basename "$file").o"
  if ! g++ "${flags[@]}" "$file" -o "$object"; then
    echo "freestanding check: $file does not compile for DOS" >&2
    failed=1
    continue
  fi
  needed=$(nm -u "$object" | awk '{print $2}' | grep -E "$forbidden")
  if [ -n "$needed" ]; then
    echo "freestanding check: $file needs the hosted runtime: $needed" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "freestanding check: $# files build for DOS"
exit "$failed"
