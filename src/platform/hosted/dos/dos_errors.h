// The DOS error code that DOS gives for what errno reports.
#pragma once
#include <stdint.h>

namespace hosted {

// DOS error codes the hosted files give.
constexpr uint16_t DosFileNotFound = 2;
constexpr uint16_t DosPathNotFound = 3;
constexpr uint16_t DosTooManyOpenFiles = 4;
constexpr uint16_t DosAccessDenied = 5;
constexpr uint16_t DosInvalidHandle = 6;
constexpr uint16_t DosInvalidAccessCode = 12;
constexpr uint16_t DosInvalidDrive = 15;
constexpr uint16_t DosWriteFault = 29;  // a device that takes no more output

uint16_t DosErrorFromErrno(int error);

}  // namespace hosted
