// Why the run ends, told outside the local screen (ReportEnd of
// platform/process.h): on standard error when the screen is no terminal
// (its bytes went to a pipe or a file, or nowhere), and to the system log
// when standard error cannot take it either (closed, or /dev/null, as for a
// service or a listener's call that keeps no output), so a fatal end is
// never silent.
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

#include "platform/hosted/linux/local_console.h"
#include "platform/process.h"

namespace {

bool GoesNowhere(int fd) {
  struct stat output, null;
  if (fstat(fd, &output) != 0) return true;
  return stat("/dev/null", &null) == 0 && output.st_dev == null.st_dev && output.st_ino == null.st_ino;
}

}  // namespace

void ReportEnd(const char* line, uint8_t length) {
  int screen = hosted::LocalConsoleDescriptors().output;
  if (screen >= 0 && isatty(screen)) return;
  std::string said(line, length);
  std::string text = "kvscan: " + said + "\n";
  bool told = !GoesNowhere(STDERR_FILENO) &&
              write(STDERR_FILENO, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (told) return;
  openlog("kvscan", LOG_PID, LOG_USER);
  syslog(LOG_ERR, "%s", said.c_str());
  closelog();
}
