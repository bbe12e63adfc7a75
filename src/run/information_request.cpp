/*
 * Answers a command line that holds nothing but a request for usage or version, then ends the
 * program. The command tail is trimmed and upper-cased before it is compared as a whole, so a
 * request beside any other switch is not answered here and start-up goes on.
 */
#include "run/information_request.h"

#include "platform/process.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_output.h"

namespace {
const char VersionLine[] = "KVSCAN 1.2.0 - Kestovar Message Base Scan Utility";

const char* const UsageLines[] = {
    "Usage: KVSCAN /LOG=drive:\\path\\file [switch]...",
    "       KVSCAN /NOLOG [switch]...",
    "       KVSCAN /? | /VERSION",
    "",
    "The host runs the door in the node's directory, where it wrote the",
    "door-information file for the caller on line. /P=dir names the host's",
    "system directory, /DAT=file the door file; /L with QJ=ZAP set runs a local",
    "test at the console.",
    "",
    "KVSCAN.DOC: every switch, the exit codes and every message of the door.",
    "README.LOG: the log switches /LOG= and /NOLOG, and the logs.",
};

Text TrimmedTail() {
  Text tail;
  // CommandTail writes straight into the Text, and its return value becomes the length.
  tail.length = CommandTail(tail.text);
  return TrimChar(TrimMode::Both, ' ', tail);
}
}  // namespace

void AnswerInformationRequest() {
  Text asked = AsciiUpperCase(TrimmedTail());
  if (asked != "/?" && asked != "/VERSION") return;
  WriteLocalLine(VersionLine);
  if (asked == "/?") {
    WriteLocalLine("");
    for (const char* line : UsageLines) WriteLocalLine(line);
  }
  EndProgram(0);
}
