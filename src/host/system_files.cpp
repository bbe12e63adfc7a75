// The host's system directory, node file and system file.
#include "host/system_files.h"

#include "host/switches.h"
#include "platform/dos_system.h"
#include "share/shared_access.h"
#include "support/environment.h"
#include "support/format.h"

namespace {

SystemFilesRecord State;

uint8_t NodeRecord[NodeRecordSize];

constexpr uint8_t DataPathOffset = 18;
constexpr uint8_t MessagePathOffset = 105;

RecordFile SystemFile;

// The value of the entry named exactly "KVPATH", as stored.
Text ExactKvPath() {
  Text entry;
  for (uint16_t index = 0; ReadEnvironmentEntry(index, entry); ++index) {
    if (entry.Slice(0, 7) == "KVPATH=") return entry.Slice(7, 255);
  }
  return Text();
}

// The current directory of the current drive as DOS reports it: drive,
// colon and path, a backslash only at the root. Empty when DOS cannot say.
Text CurrentDirectoryText() {
  uint8_t drive = DosCurrentDrive();
  char directory[64];
  if (Failed(DosCurrentDirectory(drive, directory))) return Text();
  Text result;
  result.Append(static_cast<char>('A' + drive));
  result.Append(":\\");
  return result.Append(directory);
}

// The current directory when the host's program lies in it.
Text HostProgramDirectory() {
  AssignRecordFile(SystemFile, "KESTOVAR.EXE");
  Text result;
  if (!Failed(SharedOpenRetry(SystemFile, 128))) {
    result = CurrentDirectoryText();
    CloseRecordFile(SystemFile);
  }
  return result;
}

// Opens `name` and reads its record 0 into `record`; the failure of either.
// A read that still met another node's lock at the time-out was made once
// more and succeeded (a failed last try ends the run), so the record is
// there.
DosResult ReadFirstRecord(const Text& name, uint8_t* record) {
  AssignRecordFile(SystemFile, name);
  if (DosResult opened = SharedOpenRetry(SystemFile, NodeRecordSize); Failed(opened)) return opened;
  DosResult read = SharedReadRetry(SystemFile, record);
  CloseRecordFile(SystemFile);
  return IsRetryable(read) ? DosResult::Success : read;
}

// A counted string of the record; a length byte beyond the field's room is
// cut to it, so nothing past the record is read.
template <unsigned N>
void CountedField(CountedString<N>& field, const uint8_t* source) {
  field = CountedString<N>();
  uint8_t length = source[0] < N ? source[0] : static_cast<uint8_t>(N);
  field.Append(reinterpret_cast<const char*>(source + 1), length);
}

}  // namespace

const SystemFilesRecord& SystemFiles = State;

void ResetSystemFiles() { State = SystemFilesRecord(); }

void SetSystemPath(const Text& directory) { State.SystemPath = directory; }

Text FindSystemPath() {
  Text result = SwitchValue("/P");
  if (result.Empty()) result = ExactKvPath();
  if (result.Empty()) result = AsciiUpperCase(EnvironmentValue("KVPATH"));
  if (result.Empty()) result = HostProgramDirectory();
  if (result.Length() > 3 && result.Last() != '\\') result.Append('\\');
  return TrimChar(TrimMode::Both, ' ', result);
}

DosResult LoadSystemFiles(const Text& directory) {
  if (DosResult node = ReadFirstRecord(directory + "KVNODE.DAT", NodeRecord); Failed(node)) return node;
  CountedField(State.DataPath, NodeRecord + DataPathOffset);
  CountedField(State.MessagePath, NodeRecord + MessagePathOffset);
  if (State.DataPath.Last() != '\\') State.DataPath.Append('\\');
  DosResult system = ReadFirstRecord(State.DataPath + "KVSYSTEM.DAT", State.SystemRecord);
  if (!Failed(system)) State.SystemFilesLoaded = true;
  return system;
}
