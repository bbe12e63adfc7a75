// Log appends while another node holds the log for the moment of its own
// append: the entry waits for it and nothing the other node wrote is lost.
#include "logs/log_append.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/hosted/pc/machine.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"

using namespace testing_support;

namespace {

// Runs an action at every platform call while it is set.
class EveryCall final : public hosted::Device {
 public:
  // Devices stay attached for the process: this one is made once.
  EveryCall() { hosted::AttachDevice(*this); }
  void Set(std::function<void()> next) { action = std::move(next); }
  void Advance() override {
    if (action) action();
  }

 private:
  std::function<void()> action;
};

// `action` at every platform call for the scope of one watch.
class PlatformCallWatch {
 public:
  explicit PlatformCallWatch(std::function<void()> action) { Device().Set(std::move(action)); }
  ~PlatformCallWatch() { Device().Set(nullptr); }
  PlatformCallWatch(const PlatformCallWatch&) = delete;
  PlatformCallWatch& operator=(const PlatformCallWatch&) = delete;

 private:
  static EveryCall& Device() {
    static EveryCall device;
    return device;
  }
};

// Whenever the other node lets go (before the first try, between two
// tries, or during the append's own open and create), its lines stay and
// the entry follows them: the create that follows a failed open never cuts
// the file it finds.
TEST(LogAppend, ALogHeldForAMomentIsNeverCutAndGetsTheEntry) {
  for (int calls = 1; calls <= 40; ++calls) {
    FakePlatform platform;
    TempTree tree;
    tree.Write("callers.log", "other node\r\n");
    tree.EnterDirectory("");
    HoldingProcess other(tree.Path("callers.log"), 0x42);
    ASSERT_EQ(other.Report(), "held");
    int remaining = calls;
    PlatformCallWatch lettingGo([&] {
      if (--remaining == 0) other.Release();
    });
    SharedText file;
    ASSERT_TRUE(OpenLogForAppend(file, "CALLERS.LOG")) << "let go at call " << calls;
    WriteTextLine(file, "ours");
    CloseText(file);
    EXPECT_EQ(tree.Read("callers.log"), "other node\r\nours\r\n") << "let go at call " << calls;
  }
}

// A log held for longer than the wait is left alone: the named log then
// the fallback are each given up after the wait, and neither ends the run.
TEST(LogAppend, ALogHeldOnPurposeIsGivenUpAfterTheWaitWithoutEndingTheRun) {
  FakePlatform platform;
  TempTree tree;
  tree.Write("callers.log", "other node\r\n");
  tree.Write("private.log", "");
  tree.EnterDirectory("");
  HoldingProcess named(tree.Path("callers.log"), 0x42);
  HoldingProcess fallback(tree.Path("private.log"), 0x42);
  SharedText file;
  uint64_t start = platform.Clock().ElapsedMilliseconds();
  EXPECT_FALSE(OpenLogForAppend(file, "CALLERS.LOG"));
  uint64_t waited = platform.Clock().ElapsedMilliseconds() - start;
  EXPECT_GE(waited, LogWaitSeconds * 1000u);
  EXPECT_LT(waited, LogWaitSeconds * 1000u + 1000u);
  auto ended = FakePlatform::RunUntilEnd([&] { EXPECT_FALSE(OpenFallbackLog(file, "PRIVATE.LOG")); });
  EXPECT_FALSE(ended.has_value());
  EXPECT_EQ(tree.Read("callers.log"), "other node\r\n");
  EXPECT_EQ(tree.Read("private.log"), "");
}

// Two nodes that find the log held at the same moment pause for different
// lengths, so that they do not meet at it again in step.
TEST(LogAppend, ThePausesBetweenTriesDifferFromTryToTry) {
  FakePlatform platform;
  TempTree tree;
  tree.Write("callers.log", "");
  tree.EnterDirectory("");
  HoldingProcess other(tree.Path("callers.log"), 0x42);
  std::vector<uint64_t> pauses;
  uint64_t last = platform.Clock().ElapsedMilliseconds();
  PlatformCallWatch watch([&] {
    uint64_t now = platform.Clock().ElapsedMilliseconds();
    if (now != last) pauses.push_back(now - last);
    last = now;
  });
  SharedText file;
  EXPECT_FALSE(OpenLogForAppend(file, "CALLERS.LOG"));
  ASSERT_GE(pauses.size(), 10u);
  std::sort(pauses.begin(), pauses.end());
  EXPECT_GE(pauses.front(), 50u);
  EXPECT_LT(pauses.back(), 250u);
  EXPECT_GT(std::unique(pauses.begin(), pauses.end()) - pauses.begin(), 3) << "pauses in step";
}

// A fallback that cannot be created (its directory refuses it) is no
// other node's hold: it ends the run with the create's result, at once.
TEST(LogAppend, AFallbackThatCannotBeCreatedEndsTheRunAtOnce) {
  FakePlatform platform;
  TempTree tree;
  tree.EnterDirectory("");
  SharedText file;
  uint64_t start = platform.Clock().ElapsedMilliseconds();
  // The run ends inside the open.
  auto ended = FakePlatform::RunUntilEnd([&] { static_cast<void>(OpenFallbackLog(file, "NOWHERE\\PRIVATE.LOG")); });
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), start);
}

}  // namespace
