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

// DOS works on a name's full form, "C:\DIR\FILE.EXT" with the components
// cut and "." and ".." taken out, and keeps it within 128 characters: a
// directory whose backslash ends beyond them is "path not found", a last
// component that ends beyond them "file not found", whether or not the file
// is there. A relative name is joined to the current directory first. Each
// case runs from the root of C:, on a tree of the files of LengthTree, each
// holding "E". (Measured on FreeDOS. DOSBox keeps to 81 characters and
// refuses every name beyond them as path not found.)
#define KVSCAN_FOUR_DIRS "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\"
#define KVSCAN_TWELVE_DIRS KVSCAN_FOUR_DIRS KVSCAN_FOUR_DIRS KVSCAN_FOUR_DIRS

constexpr const char* LengthTree[] = {
    KVSCAN_TWELVE_DIRS "XXXXXXXX\\ABCDEFGH",
    KVSCAN_TWELVE_DIRS "XXXXXXX\\ABCDEFGH.T",
    KVSCAN_TWELVE_DIRS "ABCDEFGH\\XXXXXXX\\A",
    KVSCAN_TWELVE_DIRS "ABCDEFGH\\XXXXXXXX\\A",
};

constexpr NameCase LengthCases[] = {
    {"C:\\" KVSCAN_TWELVE_DIRS "XXXXXXXX\\ABCDEFGH", 0, 'E'},         // 128 characters
    {"C:\\" KVSCAN_TWELVE_DIRS "XXXXXXX\\ABCDEFGH.T", 2, 0},          // 129
    {"C:\\" KVSCAN_TWELVE_DIRS "ABCDEFGH\\XXXXXXX\\A", 2, 0},        // the directory ends at 127
    {"C:\\" KVSCAN_TWELVE_DIRS "ABCDEFGH\\XXXXXXXX\\A", 3, 0},       // ... at 128
    {"C:\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\"
     "ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\ABCDEFGHIJKL\\"
     "XXXXXXXX\\ABCDEFGH", 0, 'E'},                                         // cut to 128
    {"C:\\ABCDEFGH\\..\\.\\" KVSCAN_TWELVE_DIRS "XXXXXXXX\\ABCDEFGH", 0, 'E'},  // 128 without . and ..
    {KVSCAN_TWELVE_DIRS "XXXXXXXX\\ABCDEFGH", 0, 'E'},                    // 125, joined to "C:\" 128
    {KVSCAN_TWELVE_DIRS "XXXXXXX\\ABCDEFGH.T", 2, 0},                     // 126, joined 129
};

#undef KVSCAN_TWELVE_DIRS
#undef KVSCAN_FOUR_DIRS

// A file created under a long name and the name it has on the disk.
constexpr const char* CreatedLong = "NEWLONGFILENAME.TEXT";
constexpr const char* CreatedAs = "NEWLONGF.TEX";

}  // namespace dos_name_cases
