/*
 * Starts the hold tool as a child with pipes on its standard input and output. The constructor
 * blocks until the tool's first output line is in; Release closes the input pipe and then reaps
 * the child.
 */
#include "unit/share/holding_process.h"

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

HoldingProcess::HoldingProcess(const std::string& path, int openMode, long lockOffset,
                               long lockLength) {
  int toTool[2], fromTool[2];
  if (pipe(toTool) != 0 || pipe(fromTool) != 0) throw std::runtime_error("pipe failed");
  std::string mode = std::to_string(openMode);
  std::string offset = std::to_string(lockOffset), length = std::to_string(lockLength);
  pid = fork();
  if (pid == 0) {
    dup2(toTool[0], 0);
    dup2(fromTool[1], 1);
    close(toTool[1]);
    close(fromTool[0]);
    const char* tool = KVSCAN_HOLD_BIN;
    if (lockOffset < 0)
      execl(tool, tool, path.c_str(), mode.c_str(), "0", static_cast<char*>(nullptr));
    else
      execl(tool, tool, path.c_str(), mode.c_str(), "0", offset.c_str(), length.c_str(),
            static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toTool[0]);
  // With this write end still open here, the read loop would never see end of file if the tool
  // ended without a full line.
  close(fromTool[1]);
  input = toTool[1];
  char c;
  while (read(fromTool[0], &c, 1) == 1 && c != '\n') report += c;
  close(fromTool[0]);
}

HoldingProcess::~HoldingProcess() { Release(); }

void HoldingProcess::Release() {
  // The close must come before waitpid, since end of input is the only signal the tool gets. The
  // -1 values make a second call do nothing.
  if (input >= 0) close(input);
  input = -1;
  if (pid > 0) waitpid(pid, nullptr, 0);
  pid = -1;
}

}  // namespace testing_support
