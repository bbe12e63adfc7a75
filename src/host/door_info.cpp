// The door-information file: chosen by time stamp, read line by line.
#include "host/door_info.h"

#include "host/door_file_lines.h"
#include "host/local_mode.h"
#include "host/switches.h"
#include "platform/dos_system.h"
#include "platform/timing.h"
#include "share/io_errors.h"
#include "share/shared_text.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_output.h"
#include "support/sounds.h"

namespace {

DoorInfoRecord Record;
constexpr const char* FirstDoorFile = "KVDOORS.DAT";
Text FileName = FirstDoorFile;

constexpr uint8_t OrdinaryFiles = 0x20;

SharedText DoorFile;

constexpr uint8_t ComPortLine = 6;
constexpr uint8_t DlsPerDayLine = 25;

int32_t DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  char upper = AsciiUpperCase(c);
  if (hex && upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

// Leading spaces, an optional sign, then decimal digits or "$" and
// hexadecimal digits, and nothing after them. A hexadecimal number is a
// 32-bit pattern ($FFFFFFFF is -1); a decimal one must fit the signed range.
bool ParseDoorNumber(const Text& line, int32_t& value) {
  uint8_t i = 0;
  while (i < line.Length() && line[i] == ' ') ++i;
  bool negative = i < line.Length() && line[i] == '-';
  if (i < line.Length() && (line[i] == '-' || line[i] == '+')) ++i;
  bool hex = i < line.Length() && line[i] == '$';
  if (hex) ++i;
  if (i == line.Length()) return false;
  uint32_t base = hex ? 16 : 10;
  uint32_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  uint32_t magnitude = 0;
  for (; i < line.Length(); ++i) {
    int32_t digit = DigitValue(line[i], hex);
    // The limit is tested before the multiplication, because the product itself could wrap. With
    // 214748364 read so far and the limit 2147483647, a 7 passes since (2147483647 - 7) / 10 is
    // 214748364, while an 8 fails since the quotient drops to 214748363.
    if (digit < 0 || magnitude > (limit - static_cast<uint32_t>(digit)) / base) return false;
    magnitude = magnitude * base + static_cast<uint32_t>(digit);
  }
  // Negating in unsigned arithmetic wraps instead of overflowing, which -2147483648 needs: its
  // magnitude has no positive int32_t.
  value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

void ReportDoorFieldProblem(const Text& label) {
  for (uint8_t i = 0; i < 3; ++i) ErrorBeep();
  WriteLocalLine("A problem occurred interpeting the KVDOORS.DAT file");
  WriteLocalLine("This may be due to someone creating a \"non standard\" file!");
  WriteLocalLine(label);
  WaitMilliseconds(500);
}

// The field of the door record that `line` fills.
template <typename FieldType>
FieldType& Field(const DoorFileLine& line) {
  // Nothing checks FieldType against the member at that offset: the `kind` in the table has to
  // match the member's real type, or neighbouring bytes are overwritten.
  return *reinterpret_cast<FieldType*>(reinterpret_cast<uint8_t*>(&Record) + line.field);
}

// A number that does not parse still stores 0 in its field and is then reported, and the run goes
// on. The report needs a label, so a number row of the table must not have a null one.
void StoreNumber(const DoorFileLine& line, const Text& text) {
  int32_t value = 0;
  bool parsed = ParseDoorNumber(text, value);
  if (line.kind == DoorLineKind::Number32) Field<int32_t>(line) = value;
  if (line.kind == DoorLineKind::Number16) Field<uint16_t>(line) = static_cast<uint16_t>(value);
  if (line.kind == DoorLineKind::Number8) Field<uint8_t>(line) = static_cast<uint8_t>(value);
  if (!parsed) ReportDoorFieldProblem(line.label);
}

void StoreLine(const DoorFileLine& line, const Text& text) {
  switch (line.kind) {
    case DoorLineKind::Flag:
      // The first character alone decides, in either case: "TRUE" and "t" are true, an empty line
      // or " TRUE" is false.
      Field<bool>(line) = !text.Empty() && AsciiUpperCase(text[0]) == 'T';
      break;
    case DoorLineKind::Text30:
      Field<CountedString<30>>(line) = text;
      break;
    case DoorLineKind::Text80:
      Field<CountedString<80>>(line) = text;
      break;
    case DoorLineKind::Text12:
      Field<CountedString<12>>(line) = text;
      break;
    default:
      StoreNumber(line, text);
  }
}

// A door file that cannot be opened ends the run: its name, the error's
// text, a beep, exit code 0.
void EndIfDoorFileMissing(DosResult result) {
  if (!Failed(result)) return;
  Text missing = "Unable to find " + FileName;
  WriteLocalLine(missing);
  WriteLocalLine(IoErrorText(result));
  ReportEndFailure(missing, result);
  ErrorBeep();
  EndProgram(0);
}

// The packed date and time of `name` in the current directory, 0 when it
// is not there.
int32_t DoorFileStamp(const char* name) {
  uint32_t stamp = 0;
  return Failed(DosFindFirst(name, OrdinaryFiles, stamp)) ? 0 : static_cast<int32_t>(stamp);
}

}  // namespace

const DoorInfoRecord& DoorInfo = Record;

const Text& DoorFileName() { return FileName; }

void ResetDoorInfo() {
  Record = DoorInfoRecord();
  FileName = FirstDoorFile;
}

// A /DAT name wins without a look at the disk. Otherwise the strict comparison lets the earlier
// name keep a tie, and when none of the four exists KVDOORS.DAT is still returned, so that the
// open in ReadDoorInfo fails and reports that name.
Text ChooseDoorFile() {
  Text named = SwitchValue("/DAT");
  if (!named.Empty()) return named;
  const char* const names[] = {"KVDOORS.DAT", "KVMAIN.DAT", "KVMESS.DAT", "KVFILE.DAT"};
  const char* choice = names[0];
  int32_t newest = DoorFileStamp(choice);
  for (uint8_t i = 1; i < 4; ++i) {
    int32_t stamp = DoorFileStamp(names[i]);
    if (stamp != 0 && stamp > newest) {
      choice = names[i];
      newest = stamp;
    }
  }
  return choice;
}

// BuildCommandLine has to come first, since /L, /DAT and /DEBUG are looked up here. The local file
// is written before the choice so that its fresh stamp counts in it.
void ReadDoorInfo() {
  if (LocalModeRequested()) WriteLocalDoorFile(FileName);
  FileName = ChooseDoorFile();
  AssignShared(DoorFile, FileName);
  EndIfDoorFileMissing(OpenTextForReading(DoorFile));
  for (uint8_t number = 1; number <= DoorFileLineCount; ++number) {
    if (number == DlsPerDayLine && TextAtEnd(DoorFile)) {
      Record.DlsPerDay = 1;
      continue;
    }
    StoreLine(DoorFileLines[number - 1], ReadTextLine(DoorFile));
    if (number == ComPortLine && Record.BaudRate == 0) Record.ComPort = 0;
  }
  CloseText(DoorFile);
  if (SwitchPresent("/DEBUG")) WriteLocalLine(AsciiUpperCase(FileName) + " processed!");
}
