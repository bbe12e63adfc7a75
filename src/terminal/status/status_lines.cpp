// The status rows at the top of the local screen during a remote call:
// the caller with the minutes left, the title, a double line.
#include "terminal/status/status_lines.h"

#include "support/format.h"
#include "support/screen_writes.h"
#include "terminal/status/status_texts.h"
#include "terminal/writer.h"

namespace {
constexpr uint8_t Yellow = 14;
constexpr uint8_t Blue = 1;
}  // namespace

void UpdateStatusLines(CommPort port, uint16_t minutesLeft) {
  if (port == 0) return;
  CarrierCheck(port);
  const StatusTextsRecord& texts = StatusTexts;
  if (texts.StatusCallerText.Empty()) return;
  WriteAtPosition(1, 1, Yellow, Blue,
                  CentreInField(texts.StatusCallerText + " has " + IntToDecimal(minutesLeft) + " minutes left ", 80, ' '));
  WriteAtPosition(1, 2, Yellow, Blue, CentreInField(texts.StatusTitleText, 80, ' '));
  DrawHorizontalLine(1, 80, 3, Yellow, Blue, LineStyle::Double);
}
