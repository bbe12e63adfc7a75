#!/usr/bin/env bash
# Compiles program files as the DOS build does (16-bit, freestanding) and
# fails when one of them needs the C++ library, exceptions, the heap or
# floating point (a PC without a maths coprocessor must run the program).
# Usage: freestanding_check.sh INCLUDE_DIR FILE...
set -u
include_dir=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The DOS build's own flags (cmake/dos.cmake reads the same file).
mapfile -t flags < <(grep -v -e '^#' -e '^$' "$(dirname "$0")/../cmake/dos_cxx_flags.txt")
flags+=(-I"$include_dir" -c)
# Symbols that only the hosted C++ runtime provides.
forbidden='^(malloc|calloc|realloc|free|_Zn[wa]|_Zd[la]|__cxa_|__gxx_personality|_Unwind_|_ZTI|_ZTV|_ZSt|_ZNSt)'
# The compiler's software floating point (__adddf3, __floatsidf, __fixdfsi,
# ...): what real numbers become without the coprocessor's registers.
floating='^__[a-z]*[sdtx]f[a-z0-9]*$'
failed=0
for file in "$@"; do
  object="$work/$(basename "$file").o"
  if ! g++ "${flags[@]}" "$file" -o "$object"; then
    echo "freestanding check: $file does not compile for DOS" >&2
    failed=1
    continue
  fi
  undefined=$(nm -u "$object" | awk '{print $2}')
  needed=$(grep -E "$forbidden" <<<"$undefined")
  if [ -n "$needed" ]; then
    echo "freestanding check: $file needs the hosted runtime:" $needed >&2
    failed=1
  fi
  real=$(grep -E "$floating" <<<"$undefined")
  if [ -n "$real" ]; then
    echo "freestanding check: $file uses floating point:" $real >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "freestanding check: $# files build for DOS"
exit "$failed"
