// The scan run over a host tree made of the fuzz input: node and system
// records, the conference and caller files, and the index, pointer and
// last-read files of two conferences, any of them missing, truncated,
// oversized or random, with any UserNumber, SecurityLevel and name, at the
// console or on a port that does not exist, and the conference file given
// a new size by another node while the program has it open. The run
// must end as the program's ends do (exit code 0: the statistics, an error
// report, the time-out), never with a crash or a sanitizer report, and
// with counts that the files can give.
#include <sys/stat.h>

#include <string>

#include "fuzz_run.h"
#include "host/door_info.h"
#include "host/switches.h"
#include "platform/hosted/dos/dos_handles.h"
#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/keyboard.h"
#include "platform/hosted/pc/machine.h"
#include "run/run_scan.h"
#include "scan/run_state.h"
#include "support/program_records.h"

namespace {

constexpr uint16_t AbsentFile = 0x8000;
constexpr uint8_t FuzzedNodeRecord = 0x01;
constexpr uint8_t QueuedScan = 0x02;
// A door file that names a port beyond the four (5 to 255) at 2400 baud.
constexpr uint8_t MissingPort = 0x04;
// The conference file changes size while it is open.
constexpr uint8_t ChangingConferenceFile = 0x08;

const char* const HostFiles[] = {"KVNODE.DAT",  "KVSYSTEM.DAT", "KVMCONF.DAT",  "KVUSERS.DAT",
                                 "KVMSG01.IDX", "KVMSG01.PTR",  "KVMSG01.LMR", "KVMSG02.IDX",
                                 "KVMSG02.PTR", "KVMSG02.LMR"};

// A node record whose data and message directories are the scratch drive.
std::string ScratchNodeRecord() {
  std::string record(256, '\0');
  record.replace(18, 4, std::string("\x03" "F:\\", 4));
  record.replace(105, 4, std::string("\x03" "F:\\", 4));
  return record;
}

// Writes the files; the number of index entries in all.
int32_t WriteHostFiles(fuzzing::InputBytes& input, bool scratchNode) {
  int32_t entries = 0;
  for (const char* name : HostFiles) {
    uint16_t length = input.Word();
    std::string contents = input.Bytes(length & ~AbsentFile);
    if (name == HostFiles[0] && scratchNode) contents = ScratchNodeRecord();
    else if (length & AbsentFile) continue;
    if (std::string(name).ends_with(".IDX")) entries += static_cast<int32_t>(contents.size() / 16);
    fuzzing::WriteScratchFile(name, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
  }
  return entries;
}

// Another node: once the program has the conference file open, at the
// chosen platform call after that, the file gets new contents (cut, grown
// or emptied) while the program goes on reading it.
class ConferenceFileChanger final : public hosted::Device {
 public:
  // Devices stay attached for the process: this one is made once.
  ConferenceFileChanger() { hosted::AttachDevice(*this); }
  void Arm(uint8_t callsAfterOpen, std::string newContents) {
    struct stat file;
    armed = stat((fuzzing::ScratchDirectory() + "/KVMCONF.DAT").c_str(), &file) == 0;
    inode = file.st_ino;
    seenOpen = false;
    callsLeft = callsAfterOpen;
    contents = std::move(newContents);
  }
  void Disarm() { armed = false; }
  void Advance() override {
    if (!armed || !(seenOpen = seenOpen || IsOpen()) || callsLeft-- > 0) return;
    armed = false;
    fuzzing::WriteScratchFile("KVMCONF.DAT", reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
  }

 private:
  // The program's first file handles; one of them holds the file.
  bool IsOpen() const {
    for (uint16_t handle = 5; handle < 20; ++handle) {
      struct stat file;
      int descriptor = hosted::HandleDescriptor(handle);
      if (descriptor >= 0 && fstat(descriptor, &file) == 0 && file.st_ino == inode) return true;
    }
    return false;
  }
  bool armed = false;
  bool seenOpen = false;
  ino_t inode = 0;
  uint8_t callsLeft = 0;
  std::string contents;
};

ConferenceFileChanger& OtherNode() {
  static ConferenceFileChanger node;
  return node;
}

// Every count lies between 0 and the entries of the index files.
bool CountsPossible(int32_t entries) {
  const ScanTotalsRecord& t = ScanTotals;
  for (int32_t count : {t.TotalMessages, t.TotalNew, t.NewQueued, t.NewToYou, t.OldToYou, t.FromYou})
    if (count < 0 || count > entries) return false;
  return t.NewQueued <= t.TotalNew && t.TotalNew <= t.TotalMessages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::InputBytes input(data, size);
  uint8_t flags = input.Byte();
  int32_t userNumber = static_cast<int32_t>(input.Long());
  int32_t securityLevel = static_cast<int32_t>(input.Long());
  Text callerName = input.CountedText();
  int32_t entries = WriteHostFiles(input, !(flags & FuzzedNodeRecord));
  uint8_t missingPort = static_cast<uint8_t>(5 + input.Byte() % 251);
  if (flags & ChangingConferenceFile) {
    uint8_t callsAfterOpen = input.Byte();
    OtherNode().Arm(callsAfterOpen, input.Bytes(input.Word()));
  }
  std::optional<int> exitCode = fuzzing::RunProgramCode([&] {
    // No caller log, and the siren of the error report silenced.
    hosted::Process().commandTail = " /SHHH /NOLOG";
    SetCommandLine("/SHHH /NOLOG");
    DoorInfoRecord& door = testing_support::Writable(DoorInfo);
    door.UserNumber = userNumber;
    door.SecurityLevel = securityLevel;
    door.CallerName = callerName;
    door.SystemDir = "F:\\";
    door.TimeLeft = 60;
    if (flags & MissingPort) {
      door.ComPort = missingPort;
      door.BaudRate = 2400;
    }
    hosted::TypeKey({static_cast<uint8_t>(flags & QueuedScan ? 'Q' : 'A'), 0});
    hosted::TypeKey({'N', 0});
    RunScan();
  });
  OtherNode().Disarm();
  fuzzing::ClearScratchDirectory();
  if (exitCode != 0 || !CountsPossible(entries)) __builtin_trap();
  return 0;
}
