// Must fail the freestanding check: it drops the result of a call that can
// fail, which the build's flags refuse.
#include "platform/dos_files.h"

void CloseQuietly(DosHandle handle) { DosCloseFile(handle); }
