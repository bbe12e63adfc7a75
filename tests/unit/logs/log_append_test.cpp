// Log appends while another node holds the log for the moment of its own
// append: the entry waits for it and nothing the other node wrote is lost.
#include "logs/log_append.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hosted/pc/machine.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"

using namespace testing_support;

namespace {

// Lets the other node go at the k-th platform call after it is armed.
class LettingGo final : public hosted::Device {
 public:
  // Devices stay attached for the process: this one is made once.
  LettingGo() { hosted::AttachDevice(*this); }
  void Arm(HoldingProcess* holder, int calls) {
    this->holder = holder;
    remaining = calls;
  }
  void Advance() override {
    if (holder && --remaining == 0) {
      holder->Release();
      holder = nullptr;
    }
  }

 private:
  HoldingProcess* holder = nullptr;
  int remaining = 0;
};

LettingGo& OtherNodeLettingGo() {
  static LettingGo device;
  return device;
}

// Whenever the other node lets go (before the first try, during the pause,
// or not at all), its lines stay; the entry follows them or, when the log
// stayed held, is not written there.
TEST(LogAppend, ALogHeldByAnotherNodeIsNeverCutAndGetsTheEntryOnceFree) {
  int appended = 0;
  for (int calls = 1; calls <= 12; ++calls) {
    FakePlatform platform;
    TempTree tree;
    tree.Write("callers.log", "other node\r\n");
    tree.EnterDirectory("");
    HoldingProcess other(tree.Path("callers.log"), 0x42);
    ASSERT_EQ(other.Report(), "held");
    OtherNodeLettingGo().Arm(&other, calls);
    SharedText file;
    bool opened = OpenLogForAppend(file, "CALLERS.LOG", 1);
    if (opened) {
      WriteTextLine(file, "ours");
      CloseText(file);
      ++appended;
    }
    OtherNodeLettingGo().Arm(nullptr, 0);
    EXPECT_EQ(tree.Read("callers.log"), opened ? "other node\r\nours\r\n" : "other node\r\n")
        << "let go at call " << calls;
  }
  EXPECT_GE(appended, 3) << "the retry after the pause never got the log";
  EXPECT_LT(appended, 12) << "the log was never held through both tries";
}

}  // namespace
