// The host's system directory, node file and system file.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"
#include "support/counted_string.h"

constexpr uint16_t NodeRecordSize = 256;

// The host's directories and records, written only by this module.
struct SystemFilesRecord {
  CountedString<72> SystemPath;
  bool SystemFilesLoaded = false;
  uint8_t SystemRecord[NodeRecordSize] = {};
  // From the node record: the data directory (ends in a backslash once
  // loaded) and the message base directory (used as stored).
  CountedString<28> DataPath;
  CountedString<150> MessagePath;
};
extern const SystemFilesRecord& SystemFiles;

// No directories, nothing loaded.
void ResetSystemFiles();
void SetSystemPath(const Text& directory);
Text FindSystemPath();
// Reads the node and system records; the first failure, which leaves
// SystemFilesLoaded as it was.
DosResult LoadSystemFiles(const Text& directory);
