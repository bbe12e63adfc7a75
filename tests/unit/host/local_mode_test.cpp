// Local mode: the door-information file the program writes for itself.
#include "host/local_mode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/door_info.h"
#include "host/switches.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"

using namespace testing_support;

namespace {

// Comparing the whole console output with this text also shows that no line was reported as a
// problem.
const char* const Banner = "<<<<<     Running this program locally     >>>>>\r\n";

// Drive C: is the directory c of the tree and the program runs in c/bbs, so it sees itself in
// C:\bbs and its file appears as c/bbs/KVDOORS.DAT.
class LocalMode : public ::testing::Test {
 protected:
  LocalMode() {
    tree.MapDrive('C', "c");
    tree.EnterDirectory("c/bbs");
  }
  void Start(const std::string& tail, const std::vector<std::string>& environment) {
    platform.SetCommandTail(tail);
    platform.SetEnvironment(environment);
    BuildCommandLine();
  }
  std::vector<std::string> WrittenLines() {
    std::vector<std::string> lines;
    std::string text = tree.Read("c/bbs/KVDOORS.DAT");
    // Each search starts two characters past the last line end, so "a\r\nb\r\n" gives "a" and "b".
    // Text after the final line end is left out, and a missing file gives an empty list.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }
  FakePlatform platform;
  TempTree tree;
};

struct RequestCase {
  const char* tail;
  std::vector<std::string> environment;
  bool requested;
};

TEST_F(LocalMode, OnlyQjZapTogetherWithTheSwitchRequestsIt) {
  // The variable's name matches in either case and spaces around its value are dropped, but the
  // value has to be ZAP in capitals. /LOG=X does not pass for /L.
  const RequestCase cases[] = {
      {" /L", {"QJ=ZAP"}, true},    {" /L", {"qj= ZAP "}, true}, {" /L", {"QJ=zap"}, false},
      {" /L", {}, false},           {"", {"QJ=ZAP"}, false},     {" /LOG=X", {"QJ=ZAP"}, false},
  };
  for (const RequestCase& row : cases) {
    Start(row.tail, row.environment);
    EXPECT_EQ(LocalModeRequested(), row.requested) << row.tail;
  }
}

TEST_F(LocalMode, TheWrittenFileDescribesASysopAtTheConsole) {
  // The file carries the time as seconds since midnight: 13 * 3600 + 14 * 60 + 15 = 47655.
  platform.Clock().SetTimeOfDay(13, 14, 15);
  Start(" /L /POS=12 /ANSI /DTELOCK", {"QJ=ZAP", "KVPATH=C:\\KV"});
  WriteLocalDoorFile("KVDOORS.DAT");
  const std::vector<std::string> expected = {
      "12",    "Sysop", "Sysop", "Sysop", "0",  "0",     "255",  "999",   "C:\\KV\\", "TRUE",
      "999",   "0",     "0",     "255",   "47655", "0",  "FALSE", "FALSE", "TRUE",    "19200",
      "FALSE", "1",     "1",     "1",     "2",  "3",     "4",    "5",     "6",       "7",
      "(555) 014-2368", "Fernhollow Bridge"};
  EXPECT_EQ(WrittenLines(), expected);
  // These two check the lengths of the expected texts themselves, not of the written file.
  EXPECT_EQ(expected[30].size(), 14u);
  EXPECT_EQ(expected[31].size(), 17u);
  EXPECT_EQ(platform.ConsoleBytes(), Banner);
}

TEST_F(LocalMode, ReadingItBackGivesALocalRun) {
  // With neither /P nor KVPATH given, the system directory is the one where the host program is
  // found, here C:\bbs.
  tree.Write("c/bbs/KESTOVAR.EXE", "MZ");
  Start(" /L", {"QJ=ZAP"});
  // ReadDoorInfo writes the local file itself when local mode is requested and then reads it back,
  // so no separate write is needed.
  EXPECT_EQ(FakePlatform::RunUntilEnd(ReadDoorInfo), std::nullopt);
  EXPECT_EQ(WrittenLines()[0], "0");
  EXPECT_EQ(DoorInfo.UserNumber, 0);
  EXPECT_EQ(DoorInfo.CallerName, "Sysop");
  EXPECT_EQ(DoorInfo.ComPort, 0);
  EXPECT_EQ(DoorInfo.SecurityLevel, 999);
  EXPECT_EQ(DoorInfo.SystemDir, "C:\\bbs\\");
  // 36000 is 10 * 3600: the virtual clock stands at ten o'clock, as this test does not move it.
  EXPECT_EQ(DoorInfo.TimeOn, 36000);
  EXPECT_EQ(DoorInfo.Phone, "(555) 014-23");
  EXPECT_EQ(platform.ConsoleBytes(), Banner);
}

// Every line the local file writes lands, read back, in its own field.
TEST_F(LocalMode, EveryLineWrittenIsReadBackIntoItsField) {
  platform.Clock().SetTimeOfDay(1, 2, 3);
  Start(" /L /POS=41 /ANSI /SYSOP /FRONTEND /DTELOCK", {"QJ=ZAP", "KVPATH=C:\\KV"});
  // Called without RunUntilEnd, so an unexpected program end would escape as an exception and fail
  // the test.
  ReadDoorInfo();
  const DoorInfoRecord& read = DoorInfo;
  // Both sides are widened to 64 bits so that fields of different widths fit one list. The
  // counters from DlsPerDay to KDownloaded run from 2 to 7, so a swap among them would show.
  const std::vector<std::pair<int64_t, int64_t>> numbers = {
      {read.UserNumber, 41},     {read.BaudRate, 0},        {read.ComPort, 0},
      {read.TimeLeft, 255},      {read.TimeMidnight, 999},  {read.SecurityLevel, 999},
      {read.Uploads, 0},         {read.Downloads, 0},       {read.ThisTime, 255},
      {read.TimeOn, 3723},       {read.ExtraTime, 0},       {read.MaxBaud, 19200},
      {read.LastMessageArea, 1}, {read.LastFileArea, 1},    {read.NodeNumber, 1},
      {read.DlsPerDay, 2},       {read.DlsToday, 3},        {read.DailyBytes, 4},
      {read.BytesToday, 5},      {read.KUploaded, 6},       {read.KDownloaded, 7},
  };
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
  const std::vector<std::pair<bool, bool>> flags = {
      {read.Ansi, true}, {read.SysopFlag, true}, {read.FrontEndFlag, true}, {read.DteLock, true}, {read.Flag21, false}};
  for (size_t i = 0; i < flags.size(); ++i) EXPECT_EQ(flags[i].first, flags[i].second) << "flag " << i;
  EXPECT_EQ(read.CallerName, "Sysop");
  EXPECT_EQ(read.Name2, "Sysop");
  EXPECT_EQ(read.Name3, "Sysop");
  EXPECT_EQ(read.SystemDir, "C:\\KV\\");
  EXPECT_EQ(read.Phone, "(555) 014-23");
  EXPECT_EQ(read.City, "Fernhollow Bridge");
  EXPECT_EQ(platform.ConsoleBytes(), Banner) << "no line was reported as a problem";
}

TEST_F(LocalMode, ANonNumericPositionIsWrittenAndReportedOnReading) {
  Start(" /L /POS=abc", {"QJ=ZAP"});
  ReadDoorInfo();
  // The switch's text goes into the file unchecked; only the reader refuses it, storing 0 and
  // reporting the field.
  EXPECT_EQ(WrittenLines()[0], "abc");
  EXPECT_EQ(DoorInfo.UserNumber, 0);
  EXPECT_NE(platform.ConsoleBytes().find("UserNumber\r\n"), std::string::npos);
}

TEST_F(LocalMode, ANewerHostFileOrTheDatSwitchIsReadInstead) {
  std::string hostFile;
  for (int line = 1; line <= 32; ++line) hostFile += (line == 1 ? "5" : line == 2 ? "HOST CALLER" : "1") + std::string("\r\n");
  tree.Write("c/bbs/KVMAIN.DAT", hostFile);
  // The choice goes by time stamp, so the host file is dated a year past the base time to outrank
  // the local file that ReadDoorInfo writes first.
  tree.SetModified("c/bbs/KVMAIN.DAT", 365 * 86400);
  Start(" /L", {"QJ=ZAP"});
  ReadDoorInfo();
  EXPECT_EQ(DoorInfo.CallerName, "HOST CALLER");
  tree.Write("c/node1/KVDOORS.DAT", hostFile);
  Start(" /L /DAT=C:\\NODE1\\KVDOORS.DAT", {"QJ=ZAP"});
  ReadDoorInfo();
  EXPECT_EQ(DoorInfo.UserNumber, 5);
  // WrittenLines looks in c/bbs, not at the file named by /DAT, so "Sysop" here comes from the
  // local file.
  EXPECT_EQ(WrittenLines()[1], "Sysop") << "the local file is written all the same";
}

TEST_F(LocalMode, AFileThatCannotBeCreatedEndsTheRunWithCode1) {
  // The fixture has already created c/bbs, which now refuses new entries, so creating KVDOORS.DAT
  // in it fails.
  tree.MakeReadOnly();
  Start(" /L", {"QJ=ZAP"});
  EXPECT_EQ(FakePlatform::RunUntilEnd([] { WriteLocalDoorFile("KVDOORS.DAT"); }), 1);
  EXPECT_NE(platform.ConsoleBytes().find("Unable to create the file KVDOORS.DAT\r\n"), std::string::npos);
}

}  // namespace
