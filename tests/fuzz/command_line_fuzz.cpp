// The command line from any command tail and any "/cmdline" file (lines of
// any length, beyond 255 characters in all, quotes, switch names inside
// values), then switch presence and values for the names the program asks
// and for names of the input. Values and the line stay within 255
// characters; a missing file waits for ENTER.
#include <string>

#include "fuzz_run.h"
#include "host/switches.h"
#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/keyboard.h"

namespace {

const char* const ProgramSwitches[] = {"/LOG", "/NOLOG", "/P", "/DAT", "/cmdline", "/DEBUG", "/SHHH",
                                       "/L", "/FORCE", "/FORCEONCE", "/NOLABELS", "/POS", "/CALLER"};

void AskSwitches(const Text& extraName) {
  for (const char* name : ProgramSwitches) {
    SwitchPresent(name);
    Text value = SwitchValue(name);
    if (value.Length() > CommandLine().Length()) __builtin_trap();
  }
  SwitchPresent(extraName);
  SwitchValue(extraName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::InputBytes input(data, size);
  uint8_t flags = input.Byte();
  Text extraName = input.CountedText();
  std::string tail = input.Part();
  std::string file = input.Part();
  if (flags & 1) tail = " /cmdline=CMDLINE.TXT" + tail;
  fuzzing::WriteScratchFile("CMDLINE.TXT", reinterpret_cast<const uint8_t*>(file.data()), file.size());
  fuzzing::RunProgramCode([&] {
    hosted::Process().commandTail = tail.substr(0, 127);
    hosted::TypeKey({'\r', 0});
    BuildCommandLine();
    AskSwitches(extraName);
  });
  fuzzing::ClearScratchDirectory();
  return 0;
}
