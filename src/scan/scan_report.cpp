/*
 * Shows the caller the totals and marks, which the scan must have filled first. The statistics go
 * out with no pause, while the mail lists and hints send their line ends through a counted write.
 * A stop request seen after such a write comes back as false through each level, and nothing
 * further is written.
 */
#include "scan/scan_report.h"

#include "scan/conference_table.h"
#include "scan/run_state.h"
#include "support/door_record.h"
#include "support/format.h"
#include "terminal/pause.h"
#include "terminal/screen.h"
#include "terminal/writer.h"

namespace {
constexpr uint8_t NumberWidth = 8;
constexpr uint8_t WrapColumn = 70;
const char* const Rule = "---------------------------------------------\r\n";

void WriteStatisticsLine(const char* label, int32_t value) {
  WriteBoth(CallerPort(), label + StatisticsNumber(value) + "\r\n");
}

// A counted write; false once the caller has answered S.
bool WriteCountedLine(const char* text) {
  WriteCounted(CallerPort(), text);
  return !PauseState.StopRequested;
}

// The new-mail list tests the wrap at every conference, the old-mail list
// only before a marked one.
bool WriteMarkedConferences(const uint8_t* marks, const char* label, bool wrapAtEveryConference) {
  CommPort port = CallerPort();
  bool firstLabel = true;
  for (ConferenceNumber conference = 1; conference <= ConferenceTable.ConferenceCount; ++conference) {
    bool marked = marks[conference] != 0;
    // The first label ignores the column; later ones wait until the cursor is past 70. A number
    // therefore starts at column 70 at the latest, and "255, " takes it no further than 75.
    if ((wrapAtEveryConference || marked) && (firstLabel || CursorColumn() > WrapColumn)) {
      firstLabel = false;
      // The two backspaces go back over the last ", " and the space blanks the comma, so "3, 7, "
      // ends as "3, 7".
      if (CursorColumn() > WrapColumn && !WriteCountedLine("\b\b \r\n")) return false;
      WriteBoth(port, label);
    }
    if (marked) WriteBoth(port, IntToDecimal(conference) + ", ");
  }
  return WriteCountedLine("\b\b \r\n");
}

bool WriteHints() {
  if (!WriteCountedLine("\r\n")) return false;
  // New messages addressed to others do not bring up the hints. True here means only that the
  // caller did not stop the listing.
  if (ScanTotals.NewToYou + ScanTotals.OldToYou + ScanTotals.FromYou <= 0) return true;
  return WriteCountedLine("Use Option \"M\" to access the Message Menu... then \r\n") &&
         WriteCountedLine("Use Option \"Y\" on the Message Menu to read your messages...\r\n\r\n");
}
}  // namespace

// 1234 becomes "1,234" with three spaces before it; 1234567 becomes "1,234,567", nine characters,
// and is returned without padding.
Text StatisticsNumber(int32_t value) {
  Text number = WithThousandsCommas(value);
  return number.Length() > NumberWidth ? number : RightAlignInField(number, NumberWidth, ' ');
}

void WriteStatistics() {
  CommPort port = CallerPort();
  WriteBoth(port, Rule);
  WriteBoth(port, " MESSAGE BASE STATISTICS\r\n\r\n");
  WriteStatisticsLine("     Total Messages Available: ", ScanTotals.TotalMessages);
  WriteStatisticsLine("           Total New Messages: ", ScanTotals.TotalNew);
  if (ScanSelection() == ScanChoice::All) WriteStatisticsLine("          New Messages Queued: ", ScanTotals.NewQueued);
  WriteBoth(port, "\r\n");
  WriteBoth(port, " YOUR MESSAGE STATISTICS\r\n\r\n");
  WriteStatisticsLine("          New Messages To You: ", ScanTotals.NewToYou);
  WriteStatisticsLine("          Old Messages To You: ", ScanTotals.OldToYou);
  WriteStatisticsLine("            Messages From You: ", ScanTotals.FromYou);
  WriteBoth(port, Rule);
  WriteBoth(port, "\r\n");
}

bool WriteMailLists() {
  // Without this test a run with no new mail would still print a bare label, as the new-mail list
  // writes its label at conference 1 whether marked or not.
  if (ConferenceMarks.AnyNewToYou &&
      !WriteMarkedConferences(ConferenceMarks.NewMailMark, "NEW mail in conference: ", true))
    return false;
  if (ConferenceMarks.AnyOldToYou &&
      !WriteMarkedConferences(ConferenceMarks.OldMailMark, "OLD Mail in conference: ", false))
    return false;
  return WriteHints();
}
