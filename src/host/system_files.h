// The host's system directory, node file and system file.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

constexpr uint16_t NodeRecordSize = 256;

extern CountedString<72> SystemPath;
extern bool SystemFilesLoaded;
extern uint8_t SystemRecord[NodeRecordSize];
// From the node record: the data directory (ends in a backslash once
// loaded) and the message base directory (used as stored).
extern CountedString<28> DataPath;
extern CountedString<150> MessagePath;

Text FindSystemPath();
void LoadSystemFiles(const Text& directory);
