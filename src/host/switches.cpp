// The command line and its switches.
#include "host/switches.h"

#include "platform/bios_keyboard.h"
#include "platform/dos_system.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "platform/timing.h"
#include "share/shared_text.h"
#include "support/environment.h"
#include "support/format.h"
#include "support/local_output.h"

namespace {

// The command line, written only here.
Text CmdLine;

constexpr uint8_t OrdinaryFiles = 0x20;

SharedText CommandFile;

// The hyphen is here because it also starts a switch, so an unquoted value stops before one:
// "/LOG=A-B" gives "A".
bool EndsValue(char c) { return c == ' ' || c == '-' || c == '/'; }

bool HasDirectoryPart(const Text& name) {
  for (uint8_t i = 0; i < name.Length(); ++i)
    if (name[i] == '\\' || name[i] == ':' || name[i] == '/') return true;
  return false;
}

bool FileExists(const Text& name) {
  char terminated[Text::Capacity + 1];
  name.CopyTerminated(terminated, sizeof terminated);
  uint32_t stamp;
  return !Failed(DosFindFirst(terminated, OrdinaryFiles, stamp));
}

// The current directory first, then each directory of the PATH; the name
// unchanged when it has a directory part or is found nowhere.
Text SearchPath(const Text& name) {
  if (HasDirectoryPart(name) || FileExists(name)) return name;
  Text path = EnvironmentValue("PATH");
  Text directory;
  // The index runs one past the last character so that the final directory, which has no semicolon
  // after it, is tried as well.
  for (uint8_t i = 0; i <= path.Length(); ++i) {
    if (i < path.Length() && path[i] != ';') {
      directory.Append(path[i]);
      continue;
    }
    if (!directory.Empty() && directory.Last() != '\\') directory.Append('\\');
    Text candidate = directory + name;
    if (!directory.Empty() && FileExists(candidate)) return candidate;
    directory = Text();
  }
  return name;
}

void WaitForEnter() {
  uint8_t character = 0, scan = 0;
  do BiosReadKey(character, scan);
  while (character != '\r');
}

void WarnCommandLineCut() {
  WriteLocalLine("");
  WriteLocalLine("WARNING - Limit of 255 characters exceeded building command line!");
  WriteLocalLine("Command line processed is:");
  WriteLocalLine(CmdLine);
  WriteLocalLine("");
  WriteLocalLine("");
  SpeakerTone(900);
  WaitMilliseconds(75);
  SpeakerOff();
  WaitMilliseconds(5000);
}

void MergeCommandFile() {
  // Counts what the merged line would need, because CmdLine is cut at its capacity and its own
  // length would not show the loss. A tail of 20 characters and two file lines of 120 make 20 +
  // 121 + 121 = 262, which brings the warning.
  uint32_t total = CmdLine.Length();
  Text name = SwitchValue("/cmdline");
  AssignShared(CommandFile, SearchPath(name));
  if (Failed(OpenTextForReading(CommandFile))) {
    WriteLocalLine("Unable to find " + name + " anywhere in your PATH");
    WriteLocalLine("Press ENTER to continue");
    WaitForEnter();
    return;
  }
  while (!TextAtEnd(CommandFile)) {
    Text line = ReadTextLine(CommandFile);
    total += line.Length() + 1u;
    CmdLine = CmdLine + ' ' + line;
  }
  CloseText(CommandFile);
  if (total > Text::Capacity) WarnCommandLineCut();
}

// The position (from 1) of the switch `name` on the command line, 0 when it
// is not there; with `forValue` only where a value follows.
uint8_t FindSwitch(const Text& name, bool forValue) {
  if (CmdLine.Empty() || name.Empty()) return 0;
  // Only this copy is folded to upper case and slashes. It keeps the length of CmdLine, so a
  // position found here also holds there, where SwitchValue reads the value in its original case.
  Text line = CmdLine;
  for (uint8_t i = 0; i < line.Length(); ++i)
    line[i] = line[i] == '-' ? '/' : AsciiUpperCase(line[i]);
  Text key = AsciiUpperCase(name);
  for (uint16_t start = 0; start + key.Length() <= line.Length(); ++start) {
    if (!(line.Slice(static_cast<uint8_t>(start), key.Length()) == key)) continue;
    uint16_t after = start + key.Length();
    // A switch that ends the line counts in both modes; SwitchValue then finds its index past the
    // end and returns an empty value.
    if (after == line.Length()) return static_cast<uint8_t>(start + 1);
    char next = line[static_cast<uint8_t>(after)];
    // Without this test a short name would match the start of a longer one, as "/P" does in
    // "/POS=5". On a mismatch the search goes on to later places.
    bool counts = forValue ? (next == ':' || next == '=') : (next == ' ' || next == '/');
    if (counts) return static_cast<uint8_t>(start + 1);
  }
  return 0;
}

}  // namespace

const Text& CommandLine() { return CmdLine; }

void SetCommandLine(const Text& line) { CmdLine = line; }

void BuildCommandLine() {
  CmdLine.length = CommandTail(CmdLine.text);
  // The tail must be stored before this lookup. "/DEBUG" is looked up after the merge, so it also
  // works from inside the file, but a "/cmdline" found in the file is not followed.
  if (!SwitchValue("/cmdline").Empty()) MergeCommandFile();
  if (SwitchPresent("/DEBUG")) {
    WriteLocalLine("");
    WriteLocalLine("Command Line: " + CmdLine);
    WriteLocalLine("");
  }
}

bool SwitchPresent(const Text& name) { return FindSwitch(name, false) != 0; }

Text SwitchValue(const Text& name) {
  Text value;
  uint8_t position = FindSwitch(name, true);
  if (position == 0) return value;
  // Skips the switch and its separator. For "/P=C:\KV" the position is 1 and the name has 2
  // characters, so i is 3, the "C".
  uint16_t i = position - 1u + name.Length() + 1u;
  if (i >= CmdLine.Length() || EndsValue(CmdLine[static_cast<uint8_t>(i)])) return value;
  bool quoted = false;
  for (; i < CmdLine.Length(); ++i) {
    char c = CmdLine[static_cast<uint8_t>(i)];
    if (c == '"' || c == '\'') quoted = !quoted;
    else value.Append(c);
    // Looking one character ahead ends the value before the next switch. Inside quotes the test is
    // off, so "/LOG='C:\MY LOGS\A-1.LOG'" keeps its space and hyphen, while the quotes themselves
    // are dropped.
    if (!quoted && i + 1u < CmdLine.Length() && EndsValue(CmdLine[static_cast<uint8_t>(i + 1)])) break;
  }
  return value;
}
