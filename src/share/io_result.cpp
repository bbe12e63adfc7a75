// The pending I/O result of the text-file layer.
#include "share/io_result.h"

namespace {
uint16_t pendingIoResult = 0;
}

void SetIoResult(uint16_t result) { pendingIoResult = result; }

uint16_t TakeIoResult() {
  uint16_t result = pendingIoResult;
  pendingIoResult = 0;
  return result;
}
