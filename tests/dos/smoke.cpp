// A DOS program over the DOS platform alone: it writes what the platform
// reports into SMOKE.TXT and ends with exit code 3, so the test can check
// each service from outside DOSBox.
#include "platform/bios_video.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/dos_memory.h"
#include "platform/dos_system.h"
#include "platform/far_memory.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "platform/screen_kit.h"
#include "platform/timing.h"
#include "../support/dos_name_cases.h"

namespace {

DosHandle report;

void Put(const char* text) {
  uint16_t length = 0, done;
  while (text[length]) ++length;
  // A refused write shows as a line missing from the report.
  static_cast<void>(DosWriteFile(report, text, length, done));
}

void PutNumber(uint32_t value) {
  char digits[11];
  int at = 10;
  digits[at] = 0;
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  Put(digits + at);
}

void PutLine(const char* name, uint32_t value) {
  Put(name);
  Put("=");
  PutNumber(value);
  Put("\r\n");
}

void PutLine(const char* name, DosResult result) { PutLine(name, CodeOf(result)); }

void ReportEnvironment() {
  char entry[80];
  uint16_t length;
  for (uint16_t index = 0; EnvironmentEntry(index, entry, sizeof entry - 1, length); ++index) {
    entry[length] = 0;
    Put("env=");
    Put(entry);
    Put("\r\n");
  }
  char tail[128];
  tail[CommandTail(tail)] = 0;
  Put("tail=[");
  Put(tail);
  Put("]\r\n");
}

void ReportMemory() {
  uint16_t size = 0, segment = 0;
  PutLine("allocate", DosAllocate(100, size, segment));
  FarFill(FarPointer{segment, 0}, 'x', 1600);
  FarWriteByte(FarPointer{segment, 1599}, 'y');
  char copy[4];
  FarCopyToNear(copy, FarPointer{segment, 1597}, 3);
  copy[3] = 0;
  Put("far=");
  Put(copy);
  Put("\r\n");
  PutLine("release", DosRelease(segment));
  PutLine("release_again", DosRelease(segment));
  PutLine("too_much", DosAllocate(0xFFFF, size, segment));
  PutLine("largest_nonzero", size > 0);
}

void ReportFiles() {
  DosHandle handle;
  PutLine("open_missing", DosOpenFile("NOSUCH.TXT", 0x40, handle));
  PutLine("create", DosCreateFile("DATA.BIN", handle));
  uint16_t done;
  // The seek and the read below show whether the write went in.
  static_cast<void>(DosWriteFile(handle, "0123456789", 10, done));
  uint32_t position = 0;
  PutLine("seek", DosMoveFilePointer(handle, SeekFromEnd, -4, position));
  PutLine("position", position);
  char four[5] = {};
  // The text read shows whether the read worked.
  static_cast<void>(DosReadFile(handle, four, 4, done));
  Put("read=");
  Put(four);
  Put("\r\n");
  PutLine("close", DosCloseFile(handle));
  PutLine("close_again", DosCloseFile(handle));
  uint32_t stamp = 0;
  PutLine("find", DosFindFirst("DATA.BIN", 0x20, stamp));
  PutLine("stamp_year", 1980 + (stamp >> 25));
  char directory[64];
  PutLine("directory", DosCurrentDirectory(DosCurrentDrive(), directory));
  PutLine("drive", DosCurrentDrive());
}

// Opens `name` and reads its first byte into first[0] (left 0 when the
// open fails); the DOS result of the open.
uint16_t OpenReadingFirst(const char* name, char* first) {
  DosHandle handle;
  DosResult result = DosOpenFile(name, 0x40, handle);
  if (!Failed(result)) {
    uint16_t done;
    // The byte read is the answer; a failed read leaves it 0.
    static_cast<void>(DosReadFile(handle, first, 1, done));
    static_cast<void>(DosCloseFile(handle));
  }
  return CodeOf(result);
}

void PutAnswer(uint16_t error, const char* first, const char* name) {
  PutNumber(error);
  Put("|");
  Put(first);
  Put("|");
  Put(name);
}

// The names of the table that DOS answers otherwise than the table says,
// as "name_differs=<error>|<first byte>|<name>"; the length cases, whose
// limits differ between DOS versions, every one as
// "length_case=<error>|<first byte>|<the table's error>|<its first byte>|<name>".
void ReportNames() {
  uint16_t checked = 0;
  for (const dos_name_cases::NameCase& c : dos_name_cases::Cases) {
    char first[2] = {};
    uint16_t error = OpenReadingFirst(c.name, first);
    ++checked;
    if (error == c.error && first[0] == c.first) continue;
    Put("name_differs=");
    PutAnswer(error, first, c.name);
    Put("\r\n");
  }
  PutLine("names_checked", checked);
  for (const dos_name_cases::NameCase& c : dos_name_cases::LengthCases) {
    char first[2] = {};
    const char expected[2] = {c.first, 0};
    uint16_t error = OpenReadingFirst(c.name, first);
    Put("length_case=");
    PutAnswer(error, first, "");
    PutAnswer(c.error, expected, c.name);
    Put("\r\n");
  }
  DosHandle created;
  PutLine("create_long", DosCreateFile(dos_name_cases::CreatedLong, created));
  static_cast<void>(DosCloseFile(created));  // the create's answer is the line
}

uint32_t Hundredths() {
  uint8_t hours, minutes, seconds, hundredths;
  DosGetTime(hours, minutes, seconds, hundredths);
  return ((hours * 60u + minutes) * 60u + seconds) * 100u + hundredths;
}

void ReportClock() {
  uint16_t year;
  uint8_t month, day;
  DosGetDate(year, month, day);
  PutLine("year_ok", year >= 2000);
  PutLine("version", DosMajorVersion());
  // Many short waits add up only when each is accurate.
  const uint32_t start = Hundredths();
  const uint32_t clockStart = MillisecondClock();
  for (int i = 0; i < 100; ++i) WaitMilliseconds(7);
  PutLine("waited_hundredths", Hundredths() - start);
  PutLine("clock_milliseconds", MillisecondClock() - clockStart);
  volatile uint64_t big = 0x123456789ABCull;
  volatile int64_t negative = -1000000000007ll;
  PutLine("divide", static_cast<uint32_t>(big / 1000u));
  PutLine("remainder", static_cast<uint32_t>(big % 1000u));
  PutLine("signed_divide", static_cast<uint32_t>(-(negative / 1000)));
  PutLine("signed_remainder", static_cast<uint32_t>(-(negative % 1000)));
}

volatile uint16_t serviceCalls = 0;
volatile uint8_t serviceSlot = 0;

void CountCall(uint8_t slot) {
  serviceSlot = slot;
  serviceCalls = serviceCalls + 1;
}

// The user timer vector, 18.2 times a second, through entry routine 3; the
// BIOS's timer handler sends the end of interrupt.
void ReportInterrupts() {
  SetInterruptService(CountCall);
  const FarPointer previous = GetInterruptVector(0x1C);
  SetInterruptVector(0x1C, InterruptEntryAddress(3));
  const FarPointer installed = GetInterruptVector(0x1C);
  const uint32_t start = MillisecondClock();
  uint8_t hours, minutes, seconds, hundredths;
  while (MillisecondClock() - start < 330) DosGetTime(hours, minutes, seconds, hundredths);
  DisableInterrupts();
  SetInterruptVector(0x1C, previous);
  EnableInterrupts();
  PutLine("vector_set", installed.segment == InterruptEntryAddress(3).segment &&
                            installed.offset == InterruptEntryAddress(3).offset);
  PutLine("service_calls", serviceCalls);
  PutLine("service_slot", serviceSlot);
  PutLine("vector_restored", GetInterruptVector(0x1C).offset == previous.offset);
  const uint16_t code = InterruptEntryAddress(1).segment;
  PutLine("break_handled", GetInterruptVector(0x23).segment == code);
  PutLine("critical_error_handled", GetInterruptVector(0x24).segment == code);
}

void Show(const char* text) {
  for (; *text; ++text) ConsoleWrite(*text);
}

// The console teletype, direct cells and the screen kit, checked from the
// screen dump after the program ends.
void ReportScreen() {
  ConsoleOpen();
  Show("smoke done\r\n");
  PutLine("cursor_column", ScreenKitCursorColumn());
  PutLine("cursor_row", ScreenKitCursorRow());
  ScreenKitStart(0xB800, false);
  ScreenKitSave(1);
  for (uint16_t offset = 0; offset < 160 * 2; offset += 2)
    VideoWriteCell(0xB800, offset, '#', 0x1E);
  ScreenKitRestoreArea(1, 1, 1, 80, 1, 1, 1);
  VideoWriteCell(0xB800, 24 * 160 + 79 * 2, 'Z', 0x4F);
  PutLine("char_at", ScreenKitCharAt(1, 1));
  PutLine("char_at_row2", ScreenKitCharAt(1, 2));
  PutLine("video_mode", BiosVideoMode());
  ConsoleClose();
}

}  // namespace

void ProgramMain() {
  // Without the report file there is nothing to tell; the test finds none.
  static_cast<void>(DosCreateFile("SMOKE.TXT", report));
  ReportEnvironment();
  ReportMemory();
  ReportFiles();
  ReportNames();
  ReportClock();
  ReportInterrupts();
  ReportScreen();
  static_cast<void>(DosCloseFile(report));  // the process ends next
  ProcessEnd(3);
}
