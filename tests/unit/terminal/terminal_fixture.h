// A local run at 10:00 with an hour allowed, on the fake platform.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "host/door_info.h"
#include "support/fake_platform.h"
#include "support/program_records.h"
#include "terminal/keys/key_input.h"
#include "terminal/keys/time_limits.h"
#include "terminal/pause.h"
#include "terminal/status/status_lines.h"

namespace terminal_testing {

// A call on `port` logged on now with an hour allowed; the fake platform
// has emptied the status texts and put the pause at its start.
inline void StartCall(CommPort port) {
  DoorInfoRecord& door = testing_support::Writable(DoorInfo);
  door.ComPort = port;
  door.ThisTime = 60;
  door.TimeOn = SecondsOfDay();
}

// Runs `body` and gives its exit code, -1 when it returned.
inline int RunToEnd(const std::function<void()>& body) {
  return testing_support::FakePlatform::RunUntilEnd(body).value_or(-1);
}

class LocalRun : public testing::Test {
 protected:
  void SetUp() override { StartCall(0); }
  // The virtual time of the n-th occurrence (from 0) of a console byte.
  uint64_t TimeOfByte(char byte, int n) {
    const std::string& bytes = platform.ConsoleBytes();
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == byte && n-- == 0) return platform.ConsoleTimes()[i];
    ADD_FAILURE() << "no such byte";
    return 0;
  }
  testing_support::FakePlatform platform;
};

}  // namespace terminal_testing
