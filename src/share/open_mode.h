// The DOS open-mode byte (access and sharing) that the next open of a record
// or text file uses, and the access kinds that set it.
#pragma once
#include <stdint.h>

// The access kinds, numbered as the share-mode table numbers them.
enum class ShareKind : uint8_t {
  ReadDenyWrite = 0,  // 0x20 from DOS 3 on, 0x00 before
  WriteDenyAll = 1,   // 0x11, 0x01
  ReadWrite = 2,      // 0x02, the default: compatibility sharing
  ReadDenyNone = 3,   // 0x40, 0x00
  WriteDenyNone = 4,  // 0x41, 0x01
};

// The open mode in DOS's format: bits 0-2 the access, bits 4-6 the sharing.
uint8_t OpenMode();
// Sets OpenMode for `kind`, the sharing bits only from DOS 3 on (earlier
// versions know no sharing). A value outside the kinds changes nothing.
void SetShareMode(ShareKind kind);
