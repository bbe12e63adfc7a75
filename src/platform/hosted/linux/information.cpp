/*
 * Answers a lone "--help" or "--version" on standard output and ends the process there; any other
 * command line falls through to the caller. The help text is a fixed block, to which a closing
 * line adds the path of the sysop manual. That path is worked out at run time from where the
 * running program lies, with the build's directory to fall back on. Both answers leave through one
 * function, which sets the exit status by whether the output was written.
 */
#include "platform/hosted/linux/information.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace hosted {
namespace {

const char Usage[] =
    "Usage: kvscan [SWITCH]...\n"
    "       kvscan --help | --version\n"
    "\n"
    "The Kestovar message base scan door. The host starts it in the node's\n"
    "directory, where it wrote the door-information file (KVDOORS.DAT, KVMAIN.DAT,\n"
    "KVMESS.DAT or KVFILE.DAT) for the caller on line.\n"
    "\n"
    "Switches (\"/\" or \"-\", any case, values after \"=\" or \":\"):\n"
    "  /LOG=FILE   the host's caller log        /NOLOG   no caller log\n"
    "              (one of the two is required)\n"
    "  /P=DIR      the host's system directory  /DAT=FILE  the door file to read\n"
    "  /L          local run at the console (with QJ=ZAP in the environment)\n"
    "  /POS=N      local run: the caller record  /ANSI /SYSOP /FRONTEND /DTELOCK\n"
    "  /FORCE /FORCEONCE /NOLABELS   steer the scan   /DEBUG   show what was read\n"
    "  /cmdline=FILE   more switches from a text file\n"
    "  /SHHH       (first switch only) no siren on a fatal error\n"
    "\n"
    "DOS names: drive X: is the directory in KVSCAN_DRIVE_X, for example\n"
    "  KVSCAN_DRIVE_C=/srv/bbs makes C:\\KV\\ the directory /srv/bbs/KV.\n"
    "\n"
    "The caller's line: KVSCAN_COM1 to KVSCAN_COM4, each one of\n"
    "  tty:DEVICE               a serial device or pty (COMn: /dev/ttyS<n-1>)\n"
    "  tcp:HOST:PORT            an outgoing TCP connection\n"
    "  listen:[HOST:]PORT       the first caller to connect (host 127.0.0.1)\n"
    "  fd:N                     a socket or tty handed over by the host\n"
    "  stdio                    standard input and output\n"
    "  none                     nothing on the port\n"
    "  any but none may end in \",telnet\" (the line speaks telnet).\n"
    "A door on stdio or a socket fd:N has no local console unless\n"
    "KVSCAN_LOCAL_CONSOLE=tty makes it the controlling terminal.\n"
    "\n"
    "Exit code 0 after a run or an orderly stop, 1 when a local run cannot\n"
    "create its door file, the DOS error code after a fatal I/O error, and\n"
    "128 + the signal after SIGTERM or SIGINT (SIGHUP ends as a lost carrier).\n"
    "\n";

// The sysop manual beside the installed program (PREFIX/bin/kvscan has it
// in PREFIX/share/doc/kvscan), wherever the package was unpacked; else
// where the build meant to install it.
std::string ManualPath() {
  char program[PATH_MAX];
  // readlink adds no terminating zero, so the string below is built from the returned length; a
  // failure gives -1 and leads to the built-in path.
  ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) {
    std::string prefix(program, static_cast<size_t>(length));
    // The first cut drops the program's name, the second its directory: /opt/kv/bin/kvscan becomes
    // /opt/kv/bin, then /opt/kv.
    prefix = prefix.substr(0, prefix.rfind('/'));
    prefix = prefix.substr(0, prefix.rfind('/'));
    std::string beside = prefix + "/" KVSCAN_DOC_DIR "/sysop.md";
    if (access(beside.c_str(), R_OK) == 0) return beside;
  }
  return KVSCAN_FULL_DOC_DIR "/sysop.md";
}

[[noreturn]] void Answer(const std::string& text) {
  // The text may sit in the stdio buffer until fflush, so a full disk or a closed pipe shows up
  // there and gives status 1.
  fputs(text.c_str(), stdout);
  exit(fflush(stdout) == 0 ? 0 : 1);
}

}  // namespace

void AnswerInformationRequest(int argc, char** argv) {
  // The count includes the program's name, so 2 means one argument; this test also guards the
  // reads of argv[1] below.
  if (argc != 2) return;
  if (strcmp(argv[1], "--help") == 0)
    Answer(std::string(Usage) + "Manual: man kvscan, and the sysop manual in " + ManualPath() + "\n");
  if (strcmp(argv[1], "--version") == 0) Answer("kvscan " KVSCAN_VERSION "\n");
}

}  // namespace hosted
