// Another process that holds a file through the sharing convention (the
// kvscan_hold tool): held from construction until Release().
#pragma once
#include <sys/types.h>

#include <string>

namespace testing_support {

class HoldingProcess {
 public:
  // Waits until the tool reports "held" (or its refusal).
  HoldingProcess(const std::string& path, int openMode, long lockOffset = -1, long lockLength = 0);
  ~HoldingProcess();
  HoldingProcess(const HoldingProcess&) = delete;
  HoldingProcess& operator=(const HoldingProcess&) = delete;

  // The tool's first line: "held" or "refused N".
  const std::string& Report() const { return report; }
  // Ends the hold and waits until the tool has gone.
  void Release();

 private:
  pid_t pid = -1;
  int input = -1;
  std::string report;
};

}  // namespace testing_support
