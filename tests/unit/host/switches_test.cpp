// The command line and its switches.
#include "host/switches.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"
#include "support/temp_tree.h"

using namespace testing_support;

namespace {

// SwitchPresent and SwitchValue answer from the line built last, so each test calls Build before
// asking.
class Switches : public ::testing::Test {
 protected:
  Switches() { tree.EnterDirectory(""); }
  void Build(const std::string& tail) {
    platform.SetCommandTail(tail);
    BuildCommandLine();
  }
  FakePlatform platform;
  TempTree tree;
};

// The two answers are separate: a switch written with = or : has a value but does not count as
// present.
struct SwitchCase {
  const char* tail;
  const char* name;
  bool present;
  const char* value;
};

TEST_F(Switches, PresenceAndValuesFollowTheMatchingRules) {
  // A dash starts a switch just as a slash does, so an unquoted C:\MY-LOGS ends at C:\MY and
  // quotes are needed to keep it whole. A name has to match to its end: /FORCE is not found in
  // /FORCEONCE, nor /P in /POS=3.
  const SwitchCase cases[] = {
      {" -debug /LOG=C:\\KV\\WORK\\CALLERS.LOG", "/DEBUG", true, ""},
      {" -debug /LOG=C:\\KV\\WORK\\CALLERS.LOG", "/log", false, "C:\\KV\\WORK\\CALLERS.LOG"},
      {" /LOG=C:\\MY-LOGS\\X.LOG", "/LOG", false, "C:\\MY"},
      {" /LOG=\"C:\\MY-LOGS\\X.LOG\"", "/LOG", false, "C:\\MY-LOGS\\X.LOG"},
      {" /LOG='C:\\MY LOGS\\X.LOG' /NOLOG", "/LOG", false, "C:\\MY LOGS\\X.LOG"},
      {" /LOG= /NOLOG", "/LOG", false, ""},
      {" /LOG= /NOLOG", "/NOLOG", true, ""},
      {" /LOG:C:\\X.LOG", "/LOG", false, "C:\\X.LOG"},
      {" /LOG=/X", "/LOG", false, ""},
      {" /P=C:\\KV /DAT", "/DAT", true, ""},
      {" X/DEBUG", "/DEBUG", true, ""},
      {" /FORCEONCE", "/FORCE", false, ""},
      {" /FORCEONCE", "/FORCEONCE", true, ""},
      {" /POS=3", "/P", false, ""},
      {" /POS=3 /P:C:\\BBS", "/P", false, "C:\\BBS"},
      {" /POS=3", "/POS", false, "3"},
      {" /l/ansi", "/L", true, ""},
      {" /l-ansi", "/ANSI", true, ""},
      {" /DATA=X /DAT=Y", "/DAT", false, "Y"},
      {"", "/DEBUG", false, ""},
  };
  for (const SwitchCase& row : cases) {
    Build(row.tail);
    EXPECT_EQ(SwitchPresent(row.name), row.present) << row.tail << " " << row.name;
    EXPECT_EQ(SwitchValue(row.name), row.value) << row.tail << " " << row.name;
  }
  platform.ConsoleBytes().clear();
}

TEST_F(Switches, ALongerSwitchWithTheSamePrefixIsNotTheShortOne) {
  Build(" /POS=3 /P=C:\\");
  EXPECT_EQ(SwitchValue("/P"), "C:\\");
  EXPECT_FALSE(SwitchPresent("/P")) << "a switch with a value is not present as a flag";
  EXPECT_EQ(SwitchValue("/pos"), "3");
  // The search must not stop at /PX, which only begins like /P, but go on to the real one.
  Build(" /PX /P");
  EXPECT_TRUE(SwitchPresent("/P")) << "found after a longer one";
  EXPECT_EQ(SwitchValue("/P"), "");
}

TEST_F(Switches, DebugEchoesTheCommandLine) {
  Build(" -debug /LOG=C:\\KV\\WORK\\CALLERS.LOG");
  // The second space after the colon is the tail's own leading space.
  EXPECT_EQ(platform.ConsoleBytes(), "\r\nCommand Line:  -debug /LOG=C:\\KV\\WORK\\CALLERS.LOG\r\n\r\n");
}

TEST_F(Switches, ACommandFileAddsItsLines) {
  tree.Write("more.cmd", "/NOLOG\r\n\r\n/P=C:\\KV\r\n");
  Build(" /cmdline=MORE.CMD");
  // Each line of the file is added behind one space, so the empty line in the middle leaves two
  // spaces in a row.
  EXPECT_EQ(CommandLine(), " /cmdline=MORE.CMD /NOLOG  /P=C:\\KV");
  EXPECT_TRUE(SwitchPresent("/NOLOG"));
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

TEST_F(Switches, ACommandFileIsFoundOnThePath) {
  tree.Write("bin/extra.cmd", "/FORCE\r\n");
  tree.MapDrive('E', "bin");
  tree.MapDrive('C', "work");
  tree.EnterDirectory("work");
  // The file is only in bin, which is drive E:, so the search has to go past the first PATH entry,
  // where nothing exists.
  platform.SetEnvironment({"PATH=C:\\DOS;E:\\"});
  Build(" /cmdline=EXTRA.CMD");
  EXPECT_TRUE(SwitchPresent("/FORCE"));
}

TEST_F(Switches, AMissingCommandFileWaitsForEnterAndChangesNothing) {
  // The keys are typed ahead because Build does not return before ENTER. The x does not end the
  // wait, and both keys are used up by it.
  platform.TypeKeys("x\r");
  Build(" /cmdline=NOWHERE.CMD /NOLOG");
  EXPECT_EQ(CommandLine(), " /cmdline=NOWHERE.CMD /NOLOG");
  EXPECT_EQ(platform.ConsoleBytes(),
            "Unable to find NOWHERE.CMD anywhere in your PATH\r\nPress ENTER to continue\r\n");
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST_F(Switches, AnOverlongCommandLineIsCutAndReported) {
  std::string tail = " /cmdline=LONG.CMD /";  // 20 characters
  std::string line(100, 'A');
  tree.Write("long.cmd", line + "\r\n" + line + "\r\n" + line + "\r\n");
  Build(tail);
  EXPECT_EQ(CommandLine().Length(), 255);
  std::string shown(CommandLine().text, CommandLine().Length());
  EXPECT_EQ(platform.ConsoleBytes(),
            "\r\nWARNING - Limit of 255 characters exceeded building command line!\r\n"
            "Command line processed is:\r\n" +
                shown + "\r\n\r\n\r\n");
  ASSERT_EQ(platform.Tones().size(), 1u);
  EXPECT_EQ(platform.Tones()[0], (hosted::Tone{900, 75}));
  // Taking off the 75 of the recorded tone leaves 5000 ms of virtual waiting.
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 5075u);
}

}  // namespace
