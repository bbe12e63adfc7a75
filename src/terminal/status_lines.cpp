// The status rows at the top of the local screen during a remote call:
// the caller with the minutes left, the title, a double line.
#include "terminal/status_lines.h"

#include "support/format.h"
#include "support/screen_writes.h"
#include "terminal/caller_line.h"
#include "terminal/time_limits.h"

CountedString<80> StatusCallerText;
CountedString<80> StatusTitleText;

namespace {
constexpr uint8_t Yellow = 14;
constexpr uint8_t Blue = 1;
}  // namespace

void UpdateStatusLines(CommPort port) {
  if (port == 0) return;
  CarrierCheck(port);
  if (StatusCallerText.Empty()) return;
  WriteAtPosition(1, 1, Yellow, Blue,
                  CentreInField(StatusCallerText + " has " + IntToDecimal(MinutesLeft()) + " minutes left ", 80, ' '));
  WriteAtPosition(1, 2, Yellow, Blue, CentreInField(StatusTitleText, 80, ' '));
  DrawHorizontalLine(1, 80, 3, Yellow, Blue, LineStyle::Double);
}
