// The status rows at the top of the local screen during a remote call:
// the caller with the minutes left, the title, a double line.
#include "terminal/status/status_lines.h"

#include "platform/timing.h"
#include "support/format.h"
#include "support/screen_writes.h"
#include "terminal/status/status_texts.h"

namespace {

constexpr uint8_t Yellow = 14;
constexpr uint8_t Blue = 1;
// Rows that nothing known has changed are still drawn again this often,
// which mends within a second anything else that wrote over them.
constexpr uint32_t RedrawAfterMilliseconds = 1000;

// What the rows on the screen were drawn from.
struct DrawnRows {
  bool current;  // false: nothing drawn yet, or the screen may have changed since
  uint16_t minutesLeft;
  uint16_t textsRevision;
  uint32_t drawnAt;  // MillisecondClock
};
DrawnRows drawn;

bool StillShown(uint16_t minutesLeft, uint16_t textsRevision) {
  return drawn.current && drawn.minutesLeft == minutesLeft && drawn.textsRevision == textsRevision &&
         MillisecondClock() - drawn.drawnAt < RedrawAfterMilliseconds;
}

}  // namespace

void UpdateStatusLines(CommPort port, uint16_t minutesLeft) {
  if (port == 0) return;
  const StatusTextsRecord& texts = StatusTexts;
  if (texts.StatusCallerText.Empty() || StillShown(minutesLeft, texts.Revision)) return;
  WriteAtPosition(1, 1, Yellow, Blue,
                  CentreInField(texts.StatusCallerText + " has " + IntToDecimal(minutesLeft) + " minutes left ", 80, ' '));
  WriteAtPosition(1, 2, Yellow, Blue, CentreInField(texts.StatusTitleText, 80, ' '));
  DrawHorizontalLine(1, 80, 3, Yellow, Blue, LineStyle::Double);
  drawn = DrawnRows{true, minutesLeft, texts.Revision, MillisecondClock()};
}

void ForgetStatusRows() { drawn.current = false; }
