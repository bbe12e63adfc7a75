// I/O error texts and the I/O check.
#include "share/io_errors.h"

#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_output.h"
#include "support/sounds.h"

namespace {

// The number to save stands in front of this text, put there by IoErrorText: code 300 gives "300:
// " and then these words.
const char UnknownError[] = "Unknown error occurred - save number! ";
// Covers the codes 37 to 49, 73 to 79 and 81.
const char ReservedCode[] = "Reserved error code";

// Each text stands for its code and every code after it up to the next
// entry's code; codes above the last entry get the unknown-error text.
struct ErrorTextFrom {
  // A byte is enough, as ErrorMessage turns away codes above 255 before it searches.
  uint8_t firstCode;
  // Points to a string literal or to one of the two arrays above, so nothing here is owned or
  // freed.
  const char* text;
};

// Entries must stay in rising order of code, because the search keeps the last one that fits, and
// the entry for 0 guarantees a match. A text for a single code needs a second entry to end its
// range: a new one for 90 alone would also cover 91 to 99, so 91 would need an UnknownError entry.
const ErrorTextFrom ErrorTable[] = {
    {0, "No Error Occurred"},
    {1, "Function number invalid"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Handle invalid"},
    {7, "Memory control blocks destroyed"},
    {8, "Insufficient Memory"},
    {9, "Memory block address invalid"},
    {10, "Environment invalid"},
    {11, "Format invalid"},
    {12, "Access code invalid"},
    {13, "Data Invalid"},
    {14, "Unknown unit"},
    {15, "Disk drive invalid"},
    {16, "Attempted to remove current directory"},
    {17, "Not same device"},
    {18, "No more files"},
    {19, "Write protected disk"},
    {20, "Unknow unit"},
    {21, "Drive not ready"},
    {22, "Unknown command"},
    {23, "Data error (CRC)"},
    {24, "Bad request-structure length"},
    {25, "Seek error"},
    {26, "Unknown media type"},
    {27, "Sector not found"},
    {28, "Printer out of paper"},
    {29, "Write fault"},
    {30, "Read fault"},
    {31, "General Failure!"},
    {32, "Sharing violation"},
    {33, "File-lock violation"},
    {34, "Disk change invalid"},
    {35, "FCB unavailable"},
    {36, "Sharing buffer exceeded"},
    {37, ReservedCode},
    {50, "Unsupported Network Request"},
    {51, "Remote machine not listening"},
    {52, "Duplicate name on network"},
    {53, "Network name not found"},
    {54, "Network busy"},
    {55, "Device no longer exists on network"},
    {56, "NetBIOS command limit exceeded"},
    {57, "Error in network adapter hardware"},
    {58, "Incorrect response from network"},
    {59, "Unexpected network error"},
    {60, "Remote adapter incompatible"},
    {61, "Print queue full"},
    {62, "Not enough room for print file"},
    {63, "Print file was deleted"},
    {64, "Network name deleted"},
    {65, "Network name denied"},
    {66, "Incorrect network device type"},
    {67, "Network name not found"},
    {68, "Network name limit exceeded"},
    {69, "NetBIOS session limit exceeded"},
    {70, "Temporary pause"},
    {71, "Network request not accepted"},
    {72, "Print or disk redirection paused"},
    {73, ReservedCode},
    {80, "File already exists"},
    {81, ReservedCode},
    {82, "Cannot make directory"},
    {83, "Fail on Int 24H (critical error)"},
    {84, "Too many redirections"},
    {85, "Duplicate redirection"},
    {86, "Invalid password"},
    {87, "Inavlid parameter"},
    {88, "Net write fault"},
    {89, UnknownError},
    {100, "Disk Read Error"},
    {101, "Disk Write Error"},
    {102, "File not assigned"},
    {103, "File not opened"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid Numeric Format"},
    {107, UnknownError},
    {144, "Record length mismatch"},
    {145, "Seek beyond end-of-file"},
    {146, UnknownError},
    {150, "Disk is write-protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unexpected end of file"},
    {154, "Crc error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {163, UnknownError},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack Overflow Error"},
    {203, "Heap Overflow Error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, UnknownError},
    {240, "Disk Write Error!"},
    {241, "Directory is full"},
    {242, "File Size overflow"},
    {243, "Too many open files"},
    {244, UnknownError},
    {255, "File disappeared"},
};

// Code 45 lies past 37 but short of 50, so it gets the reserved text; code 120 falls back to the
// entry for 107 and gets the unknown-error text. The pointer returned leads to static text and
// stays valid for the whole run.
const char* ErrorMessage(uint16_t code) {
  // Without this test the entry for 255 would claim every larger code too, and 300 would read
  // "File disappeared".
  if (code > 255) return UnknownError;
  const char* text = UnknownError;
  // There is no early exit: each entry that fits replaces the one before it, which leaves the
  // nearest one at or below the code.
  for (const ErrorTextFrom& entry : ErrorTable)
    if (entry.firstCode <= code) text = entry.text;
  return text;
}

}  // namespace

Text IoErrorText(DosResult result) {
  uint16_t code = CodeOf(result);
  return IntToDecimal(code) + ": " + ErrorMessage(code);
}

// Only hands the line on; ending the run is left to the caller, as IoCheckOrHalt does afterwards.
void ReportEndFailure(const Text& what, DosResult result) {
  // The line is built in a copy, so the caller's text stays as it was.
  Text line = what;
  line.Append(": ").Append(IoErrorText(result));
  ReportEndLine(line);
}

void IoCheckOrHalt(DosResult result, const Text& context) {
  if (!Failed(result)) return;
  // An empty line sets the report apart from what the screen already shows.
  WriteLocalLine("");
  WriteLocalLine(context);
  WriteLocalLine("An unexpected I/O error has occurred");
  WriteLocalLine(IoErrorText(result));
  // Gives the number again in a sentence of its own: code 5 appears as "IO code of 5 was returned"
  // below "5: Access denied".
  WriteLocalLine("IO code of " + IntToDecimal(CodeOf(result)) + " was returned");
  // Comes before EndProgram, since the reason must be handed over while the run still lasts.
  ReportEndFailure(context, result);
  ErrorBeep();
  EndProgram(1);
}
