#include "logs/log_append.h"

#include "logs/io_errors.h"
#include "support/exit_chain.h"

bool OpenLogForAppend(SharedText& file, const Text& name, uint8_t createAttempts) {
  AssignShared(file, name);
  AppendText(file);
  if (!IoFailed()) return true;
  for (uint8_t attempt = 0; attempt < createAttempts; ++attempt) {
    CreateText(file);
    if (!IoFailed()) return true;
  }
  return false;
}

void OpenFallbackLog(SharedText& file, const Text& name) {
  if (OpenLogForAppend(file, name, 0)) return;
  uint16_t result = CreateText(file);
  if (IoFailed()) FatalIoError(result);
}
