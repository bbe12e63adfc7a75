// Names that a DOS program opens, with what DOS answers, for the DOS build
// (in DOSBox) and the Linux build alike. Each runs on a tree that holds
// LONGNAME.TXT ("L"), NOTE.TEX ("N"), MBKVMSG0.IDX ("M") and
// LONGDIRE\FILE.TXT ("D"), in the directory the name is relative to.
#pragma once
#include <stdint.h>

namespace dos_name_cases {

struct NameCase {
  const char* name;
  uint16_t error;  // of the open for reading
  char first;      // the first byte read, when the open succeeds
};

// DOS cuts a component to 8 characters and its extension to 3; it refuses
// some characters ("path not found") and takes others as written (absent
// files: "file not found").
constexpr NameCase Cases[] = {
    {"LONGNAME.TXT", 0, 'L'},
    {"longname.txt", 0, 'L'},
    {"LONGNAME01.TXT", 0, 'L'},
    {"NOTE.TEXT", 0, 'N'},
    {"NOTE.TE", 2, 0},
    {"MBKVMSG01.IDX", 0, 'M'},
    {"MBKVMSG02.IDX", 0, 'M'},
    {"LONGDIRECTORY\\FILE.TXT", 0, 'D'},
    {"LONGDIR\\FILE.TXT", 3, 0},
    {"A+B.TXT", 2, 0},
    {"A[1].TXT", 3, 0},
    {"A B.TXT", 2, 0},
    {"A.B.C", 2, 0},
    {"NAME?.TXT", 2, 0},
    {"A|B.TXT", 3, 0},
    {"A\"B.TXT", 3, 0},
    {"A;B.TXT", 3, 0},
    {"A,B.TXT", 3, 0},
    {"A=B.TXT", 3, 0},
    {"A<B.TXT", 3, 0},
    {"A\x01" "B.TXT", 3, 0},
};

// A file created under a long name and the name it has on the disk.
constexpr const char* CreatedLong = "NEWLONGFILENAME.TEXT";
constexpr const char* CreatedAs = "NEWLONGF.TEX";

}  // namespace dos_name_cases
