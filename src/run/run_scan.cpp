/*
 * Carries one caller through the message scan: system files, port, conference table and caller
 * record are loaded or opened in turn, then each accessible conference is scanned or counted and
 * the results are written. The scan selection and caller key are shared state that must be set
 * before the conference loop. Both the normal finish and the early ways out go through EndRun.
 */
#include "run/run_scan.h"

#include "host/switches.h"
#include "host/system_files.h"
#include "run/caller_port.h"
#include "scan/caller_record.h"
#include "scan/conference_scan.h"
#include "scan/conference_table.h"
#include "scan/name_key.h"
#include "scan/run_state.h"
#include "scan/scan_report.h"
#include "share/io_errors.h"
#include "support/door_record.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_output.h"
#include "support/screen_writes.h"
#include "support/sounds.h"
#include "terminal/keys/key_input.h"
#include "terminal/pause.h"
#include "terminal/screen.h"
#include "terminal/status/status_texts.h"
#include "terminal/writer.h"

namespace {
void ShowStatusTexts() {
  if (SwitchPresent("/NOLABELS")) return;
  SetStatusTexts(" " + DoorInfo.CallerName + " ", " KVSCAN Door from Halvardson ");
}

void OpenPort() {
  // A locked port is opened at BaudRate, any other at MaxBaud.
  uint32_t speed = DoorInfo.DteLock ? static_cast<uint32_t>(DoorInfo.BaudRate) : DoorInfo.MaxBaud;
  OpenCallerPort(CallerPort(), speed, 8, 1, 'N');
}

void WriteBanner() {
  CommPort port = CallerPort();
  WriteBoth(port, "\r\n");
  WriteBoth(port, "KVSCAN - Kestovar Message Base Scan Utility - Version 1.2\r\n");
  WriteBoth(port, "by Arne Halvardson, Driftwood Lantern BBS (555) 362-0148\r\n");
}

bool ForceScan() {
  // /FORCEONCE skips the question unless the caller's date equals today's, so a second call on the
  // same date is asked; /FORCE skips it regardless.
  return SwitchPresent("/FORCE") || (SwitchPresent("/FORCEONCE") && !(CallerDate() == DateStamp()));
}

void AskSelection() {
  CommPort port = CallerPort();
  WriteBoth(port, "\r\nYou can scan for messages sent to you...");
  WriteBoth(port, "\r\n\r\n");
  WriteBoth(port, "   <A>  Scan All Message Conferences\r\n");
  WriteBoth(port, "   <Q>  Scan " + IntToDecimal(QueuedCount()) + " Queued Conferences" + "\r\n");
  WriteBoth(port, "   <S>  Skip Message Scan and continue...\r\n\r\n");
  WriteBoth(port, "MESSAGE SCAN SELECTION [A Q S] ");
  // The choices are stored as their key letters, which is why the selection can be cast back to a
  // character for the echo.
  SetScanSelection(static_cast<ScanChoice>(AskKey(port, "AQS", ' ')));
  WriteBoth(port, Text() + static_cast<char>(ScanSelection()) + "\r\n\r\n");
  if (ScanSelection() == ScanChoice::Skip) EndRun();
}

void ScanConferences() {
  for (ConferenceNumber conference = 1; conference <= ConferenceTable.ConferenceCount; ++conference) {
    // Conferences without access are neither scanned nor counted.
    if (!HasAccess(conference)) continue;
    if (ScanSelection() == ScanChoice::All || CallerQueued(conference))
      ScanConference(conference);
    else
      CountConference(conference);
  }
}

// As many spaces as the progress line is long, taken before the first "\r".
void ClearProgressLine() {
  WriteBoth(CallerPort(), "\r" + RepeatChar(CursorColumn(), ' ') + "\r");
}
}  // namespace

void RunScan() {
  // EndRun puts rows 1 to 4 back from this slot, so it must be filled before anything can end the
  // run.
  SaveScreen(1);
  ResetScanState();
  RestartProgressLabel();
  // Files that an alert loaded earlier still serve when this load fails.
  DosResult loaded = LoadSystemFiles(DoorInfo.SystemDir);
  if (Failed(loaded) && !SystemFiles.SystemFilesLoaded) {
    AlertSiren();
    WriteLocalLine("Unable to load Kestovar System Files...");
    ReportEndFailure("Unable to load Kestovar System Files in " + DoorInfo.SystemDir, loaded);
    EndRun();
  }
  ShowStatusTexts();
  SetSystemPath(DoorInfo.SystemDir);
  OpenPort();
  WriteBanner();
  LoadConferenceTable();
  LoadCallerRecord();
  if (!ForceScan()) AskSelection();
  SetCallerKey(NameKey(DoorInfo.CallerName));
  ScanConferences();
  ClearProgressLine();
  WriteStatistics();
  SetLinesShown(14);
  // The line count is tested after the lists are written, since writing them may change it; a
  // false result or a count of 0 skips the pause.
  if (WriteMailLists() && PauseState.LinesShown != 0) PauseMore();
  FlushInput(CallerPort());
  EndRun();
}

void EndRun() {
  CommPort port = CallerPort();
  // Port 0 is a local run, which has no line to close and keeps its screen as it is.
  if (port != 0) {
    RestoreScreenArea(1, 1, 1, 80, 4, 1, 1);
    CloseKeepingLine(port);
  }
  EndProgram(0);
}
