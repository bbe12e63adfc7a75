// The door-information file: its choice by time stamp and its lines.
#include "host/door_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/switches.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"

using namespace testing_support;

namespace {

// The start of a report about a bad line; tests append the field's label and a line end, then
// compare byte for byte.
const char* const Problem =
    "A problem occurred interpeting the KVDOORS.DAT file\r\n"
    "This may be due to someone creating a \"non standard\" file!\r\n";

// The 32 lines of an ordinary remote caller's file.
std::vector<std::string> RemoteCallerLines() {
  return {"7",     "JOHN CALLER", "JOHN", "CALLER", "38400", "2",      "60",    "999",
          "C:\\KV\\", "TRUE",     "20",   "3",      "4",     "45",     "36000", "120",
          "FALSE", "FALSE",       "TRUE", "57600",  "FALSE", "2",      "3",     "4",
          "10",    "11",          "12",   "13",     "14",    "15",     "(555) 010-0000",
          "SOMEWHERE"};
}

// The last line gets its line end too, and an empty list gives an empty file.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Read writes the file and hands over to ReadWith, which builds the command line and runs
// ReadDoorInfo. A test about a missing or differently named file calls ReadWith directly.
class DoorInfoFile : public ::testing::Test {
 protected:
  // The program opens KVDOORS.DAT without a directory, so the tree's root has to be the current
  // one.
  DoorInfoFile() { tree.EnterDirectory(""); }

  // Reads `lines` as KVDOORS.DAT; the exit code when the program ended.
  std::optional<int> Read(const std::vector<std::string>& lines, const std::string& tail = "") {
    tree.Write("KVDOORS.DAT", Join(lines));
    return ReadWith(tail);
  }
  std::optional<int> ReadWith(const std::string& tail) {
    // The tail has to be in place before BuildCommandLine, because ReadDoorInfo acts on the
    // switches of the line built from it.
    platform.SetCommandTail(tail);
    BuildCommandLine();
    return FakePlatform::RunUntilEnd(ReadDoorInfo);
  }
  // Members are destroyed in reverse order, so the tree is removed while the fake platform is
  // still installed.
  FakePlatform platform;
  TempTree tree;
};

TEST_F(DoorInfoFile, AnOrdinaryFileFillsEveryField) {
  EXPECT_EQ(Read(RemoteCallerLines()), std::nullopt);
  EXPECT_EQ(DoorInfo.UserNumber, 7);
  EXPECT_EQ(DoorInfo.CallerName, "JOHN CALLER");
  EXPECT_EQ(DoorInfo.BaudRate, 38400);
  EXPECT_EQ(DoorInfo.ComPort, 2);
  EXPECT_EQ(DoorInfo.SystemDir, "C:\\KV\\");
  EXPECT_TRUE(DoorInfo.Ansi);
  EXPECT_EQ(DoorInfo.SecurityLevel, 20);
  EXPECT_EQ(DoorInfo.ThisTime, 45);
  EXPECT_EQ(DoorInfo.TimeOn, 36000);
  EXPECT_EQ(DoorInfo.ExtraTime, 120);
  EXPECT_FALSE(DoorInfo.SysopFlag);
  EXPECT_TRUE(DoorInfo.DteLock);
  EXPECT_EQ(DoorInfo.MaxBaud, 57600);
  EXPECT_EQ(DoorInfo.NodeNumber, 4);
  EXPECT_EQ(DoorInfo.KDownloaded, 15);
  // The field holds 12 characters, so the 14 of "(555) 010-0000" lose their last two.
  EXPECT_EQ(DoorInfo.Phone, "(555) 010-00");
  EXPECT_EQ(DoorInfo.City, "SOMEWHERE");
  EXPECT_EQ(DoorFileName(), "KVDOORS.DAT");
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

// A refused text is stored as 0, so value is 0 in each row with reported set.
struct NumberCase {
  const char* text;
  int32_t value;
  bool reported;
};

TEST_F(DoorInfoFile, NumberLinesFollowTheNumberSyntax) {
  // Leading spaces and a sign are accepted, but a trailing space is not. Hexadecimal fills 32
  // bits, so $FFFFFFFF is -1 and $100000000 is too large. In decimal 2147483648 is one too many,
  // while -2147483648 still fits.
  const NumberCase cases[] = {
      {"250", 250, false},         {"  250", 250, false},         {"250 ", 0, true},
      {"+250", 250, false},        {"-250", -250, false},         {"$FA", 250, false},
      {"$fa", 250, false},         {"-$10", -16, false},          {"$FFFFFFFF", -1, false},
      {"$100000000", 0, true},     {"2147483647", 2147483647, false},
      {"2147483648", 0, true},     {"-2147483648", INT32_MIN, false},
      {"", 0, true},               {"12a", 0, true},              {"$", 0, true},
      {"-", 0, true},              {"1 2", 0, true},
  };
  for (const NumberCase& row : cases) {
    std::vector<std::string> lines = RemoteCallerLines();
    lines[10] = row.text;
    // The captured bytes add up over the rounds, so each one starts from an empty string.
    platform.ConsoleBytes().clear();
    Read(lines);
    EXPECT_EQ(DoorInfo.SecurityLevel, row.value) << '"' << row.text << '"';
    EXPECT_EQ(platform.ConsoleBytes(), row.reported ? std::string(Problem) + "Security Level\r\n" : "")
        << '"' << row.text << '"';
  }
}

TEST_F(DoorInfoFile, AProblemReportBeepsThreeTimesAndPauses) {
  std::vector<std::string> lines = RemoteCallerLines();
  lines[13] = "lots";
  Read(lines);
  EXPECT_EQ(platform.Tones().size(), 6u) << "three beeps of two tones";
  // Three beeps of 250 ms and a pause of 500 ms make 1250 ms of virtual time; the test itself does
  // not wait.
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 3 * 250u + 500u);
  EXPECT_EQ(platform.ConsoleBytes(), std::string(Problem) + "This time\r\n");
}

TEST_F(DoorInfoFile, NarrowFieldsKeepTheirLowBitsAndBaudZeroMeansLocal) {
  std::vector<std::string> lines = RemoteCallerLines();
  // 257 is 256 + 1 and 65537 is 65536 + 1, so keeping the low 8 and the low 16 bits leaves 1 in
  // both fields.
  lines[5] = "257";
  lines[19] = "65537";
  Read(lines);
  EXPECT_EQ(DoorInfo.ComPort, 1);
  EXPECT_EQ(DoorInfo.MaxBaud, 1);
  // The file still names port 2, but baud rate 0 overrides it and the port becomes 0.
  lines[4] = "0";
  lines[5] = "2";
  Read(lines);
  EXPECT_EQ(DoorInfo.ComPort, 0);
}

struct FlagCase {
  const char* text;
  bool value;
};

TEST_F(DoorInfoFile, FlagLinesCountTheirFirstCharacter) {
  // A T in either case is enough, so "T" alone is true, while "ON" and an empty line are false.
  const FlagCase cases[] = {{"TRUE", true}, {"true", true}, {"T", true},
                            {"ON", false},  {"", false},    {"FALSE", false}};
  for (const FlagCase& row : cases) {
    std::vector<std::string> lines = RemoteCallerLines();
    lines[9] = row.text;
    Read(lines);
    EXPECT_EQ(DoorInfo.Ansi, row.value) << '"' << row.text << '"';
  }
}

TEST_F(DoorInfoFile, TextLinesAreCutToTheirFields) {
  std::vector<std::string> lines = RemoteCallerLines();
  lines[1] = std::string(40, 'N');
  lines[8] = std::string(300, 'S');
  Read(lines);
  EXPECT_EQ(DoorInfo.CallerName.Length(), 30);
  EXPECT_EQ(DoorInfo.SystemDir.Length(), 80);
  // The security level stands two lines below the 300-character one. It is 20 only if the 220
  // characters that did not fit were not taken for further lines.
  EXPECT_EQ(DoorInfo.SecurityLevel, 20) << "the rest of a long line is skipped";
}

TEST_F(DoorInfoFile, AFileEndingAfterLine24ReportsTheMissingCounters) {
  std::vector<std::string> lines = RemoteCallerLines();
  lines.resize(24);
  EXPECT_EQ(Read(lines), std::nullopt);
  EXPECT_EQ(DoorInfo.DlsPerDay, 1);
  EXPECT_EQ(DoorInfo.DlsToday, 0);
  EXPECT_EQ(DoorInfo.City, "");
  std::string expected;
  for (const char* label : {"dls_today", "daily bytes", "bytes_today", "k uploaded", "k downloaded"})
    expected += std::string(Problem) + label + "\r\n";
  EXPECT_EQ(platform.ConsoleBytes(), expected);
}

TEST_F(DoorInfoFile, AMissingFileIsReportedAndEndsTheRunQuietly) {
  EXPECT_EQ(ReadWith(""), 0);
  EXPECT_EQ(platform.ConsoleBytes(), "Unable to find KVDOORS.DAT\r\n2: File not found\r\n");
  // Two tones are a single beep here, against three for a bad line.
  EXPECT_EQ(platform.Tones().size(), 2u);
}

TEST_F(DoorInfoFile, DebugConfirmsTheFileInCapitals) {
  tree.Write("kvmain.dat", Join(RemoteCallerLines()));
  ReadWith(" /DEBUG");
  EXPECT_EQ(DoorFileName(), "KVMAIN.DAT");
  // /DEBUG also echoes the command line, so the test searches the output instead of comparing the
  // whole of it.
  EXPECT_NE(platform.ConsoleBytes().find("KVMAIN.DAT processed!\r\n"), std::string::npos);
}

struct ChoiceCase {
  const char* name;
  std::vector<std::pair<std::string, int>> files;  // name on disk, seconds after 10:00
  const char* tail;
  const char* chosen;
};

TEST_F(DoorInfoFile, TheNewestOfTheFourFilesIsChosen) {
  // A later name has to be strictly newer to win, so equal stamps keep KVDOORS.DAT, which is also
  // the answer when no file exists. The /DAT name is returned although no such file was created.
  const ChoiceCase cases[] = {
      {"newer wins", {{"KVDOORS.DAT", 0}, {"KVMESS.DAT", 120}}, "", "KVMESS.DAT"},
      {"equal stamps keep the earlier name", {{"KVDOORS.DAT", 60}, {"KVMESS.DAT", 60}}, "", "KVDOORS.DAT"},
      {"older loses", {{"KVDOORS.DAT", 120}, {"KVFILE.DAT", 0}}, "", "KVDOORS.DAT"},
      {"lower case on disk", {{"kvfile.dat", 300}, {"KVMAIN.DAT", 200}}, "", "KVFILE.DAT"},
      {"only one, not the first", {{"KVMAIN.DAT", 0}}, "", "KVMAIN.DAT"},
      {"none at all", {}, "", "KVDOORS.DAT"},
      {"/DAT wins", {{"KVMAIN.DAT", 900}}, " /DAT=C:\\NODE1\\KVDOORS.DAT", "C:\\NODE1\\KVDOORS.DAT"},
  };
  int round = 0;
  for (const ChoiceCase& row : cases) {
    // A fresh directory for each row keeps the files of earlier rows out of the choice.
    std::string directory = "choice" + std::to_string(round++);
    tree.EnterDirectory(directory);
    for (const auto& [name, seconds] : row.files) {
      tree.Write(directory + "/" + name, "x");
      // Writing a file changes its time stamp, so the wanted one is set afterwards.
      tree.SetModified(directory + "/" + name, seconds);
    }
    platform.SetCommandTail(row.tail);
    BuildCommandLine();
    EXPECT_EQ(ChooseDoorFile(), row.chosen) << row.name;
  }
}

TEST_F(DoorInfoFile, TheDatSwitchReadsThatFile) {
  tree.MapDrive('C', "c");
  tree.Write("c/node1/kvdoors.dat", Join(RemoteCallerLines()));
  std::vector<std::string> other = RemoteCallerLines();
  // Without the switch KVMAIN.DAT would be the only file to choose, so user number 7 instead of 99
  // proves which one was read.
  other[0] = "99";
  tree.Write("KVMAIN.DAT", Join(other));
  EXPECT_EQ(ReadWith(" /DAT=C:\\NODE1\\KVDOORS.DAT"), std::nullopt);
  EXPECT_EQ(DoorInfo.UserNumber, 7);
}

}  // namespace
