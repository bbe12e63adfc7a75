// The DOS error code that DOS gives for what errno reports.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

namespace hosted {

DosResult DosErrorFromErrno(int error);

}  // namespace hosted
