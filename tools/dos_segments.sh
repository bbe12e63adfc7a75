#!/usr/bin/env bash
# Prints the segment sizes of a DOS executable from its linked ELF image.
# Usage: dos_segments.sh NAME.elf NAME.EXE
set -euo pipefail
symbol() { printf '%d' "0x$(nm "$1" | awk -v s="$2" '$3 == s {print $1}')"; }
code=$(symbol "$1" __code_size)
data=$(symbol "$1" __data_file_size)
segment=$(symbol "$1" __data_segment_size)
echo "$(basename "$2"): code segment $code bytes, data segment $segment bytes" \
     "($data initialised, the rest BSS and stack), of 65536 each"
