// The host's system directory, node file and system file.
#include "host/system_files.h"

#include <gtest/gtest.h>

#include <string>

#include "host/switches.h"
#include "share/shared_access.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"
#include "unit/share/releasing_clock.h"

using namespace testing_support;

// The record under test (the fixture takes its name).
const SystemFilesRecord& Files = SystemFiles;

namespace {

// Builds a length byte, the text and zero bytes up to the capacity, so a field takes capacity + 1
// bytes. The text must not be longer than the capacity, or the unsigned subtraction wraps round.
std::string Counted(const std::string& text, size_t capacity) {
  std::string field(1, static_cast<char>(text.size()));
  return field + text + std::string(capacity - text.size(), '\0');
}

// The parts add up to 18 + 29 + 58 + 151 = 256 bytes. The data path's length byte is at offset 18
// and the message path's at 105.
std::string NodeRecordBytes(const std::string& dataPath, const std::string& messagePath) {
  return std::string(18, 'x') + Counted(dataPath, 28) + std::string(58, 'y') +
         Counted(messagePath, 150);
}

class SystemFiles : public ::testing::Test {
 protected:
  SystemFiles() {
    tree.MapDrive('C', "c");
  }
  Text Found(const std::string& tail, const std::vector<std::string>& environment) {
    platform.SetCommandTail(tail);
    platform.SetEnvironment(environment);
    BuildCommandLine();
    return FindSystemPath();
  }
  FakePlatform platform;
  TempTree tree;
};

struct PathCase {
  const char* tail;
  std::vector<std::string> environment;
  const char* expected;
};

TEST_F(SystemFiles, TheSystemPathComesFromSwitchEnvironmentOrTheHostProgram) {
  tree.Write("c/bbs/kestovar.exe", "MZ");
  tree.EnterDirectory("c/bbs");
  // /P wins over KVPATH, and a backslash is added unless the path ends in one or in a colon. A
  // variable spelled exactly KVPATH keeps its value's case; one in lower case or with spaces gives
  // it in capitals, and the later of two such entries counts. The last row falls back to the host
  // program's directory.
  const PathCase cases[] = {
      {" /P=C:\\KV", {"KVPATH=D:\\OTHER"}, "C:\\KV\\"},
      {" /P=C:\\KV\\", {}, "C:\\KV\\"},
      {" /P:C:\\KV", {}, "C:\\KV\\"},
      {" /P=C:", {}, "C:"},
      {" /P=C:\\", {}, "C:\\"},
      {" /POS=5", {"KVPATH=d:\\host"}, "d:\\host\\"},
      {"", {"PATH=C:\\DOS", " kvpath =d:\\host"}, "D:\\HOST\\"},
      {"", {"kvpath=a:\\first", "KVPATH =b:\\second"}, "B:\\SECOND\\"},
      {"", {}, "C:\\bbs\\"},
  };
  for (const PathCase& row : cases) EXPECT_EQ(Found(row.tail, row.environment), row.expected) << row.tail;
}

TEST_F(SystemFiles, WithoutTheHostProgramThePathIsEmpty) {
  // The directory exists but holds no KESTOVAR.EXE, so the last source fails as well.
  tree.EnterDirectory("c/bbs");
  EXPECT_EQ(Found("", {}), "");
}

TEST_F(SystemFiles, TheHostProgramAtADriveRootGivesTheRoot) {
  tree.Write("c/KESTOVAR.EXE", "MZ");
  tree.EnterDirectory("c");
  // A drive root already ends in a backslash, and no second one is added.
  EXPECT_EQ(Found("", {}), "C:\\");
}

TEST_F(SystemFiles, AHostTreeWrittenWithDosPathsIsFoundInLowerCase) {
  tree.Write("c/kv/kvnode.dat", NodeRecordBytes("C:\\KV\\DATA", "C:\\KV\\MSGS\\"));
  tree.Write("c/kv/data/kvsystem.dat", std::string(256, 's'));
  tree.EnterDirectory("c/node1");
  // This has to come after EnterDirectory, which creates a directory. Loading then succeeds only
  // if it needs no write access.
  tree.MakeReadOnly();
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::Success);
  EXPECT_TRUE(Files.SystemFilesLoaded);
  // The data path gains its missing backslash, while the message path already has one and stays as
  // it is.
  EXPECT_EQ(Files.DataPath, "C:\\KV\\DATA\\");
  EXPECT_EQ(Files.MessagePath, "C:\\KV\\MSGS\\");
  EXPECT_EQ(Files.SystemRecord[0], 's');
}

TEST_F(SystemFiles, ANodeFileHeldByAnotherNodeIsReadOnceItIsFree) {
  tree.Write("c/kv/KVNODE.DAT", NodeRecordBytes("C:\\KV\\", ""));
  tree.Write("c/kv/KVSYSTEM.DAT", std::string(256, 's'));
  ReleasingClock clock(platform.Clock());
  HoldingProcess other(tree.Path("c/kv/KVNODE.DAT"), 0x12);
  // Waits for the other process to confirm its hold, so that loading cannot start before the file
  // is taken.
  ASSERT_EQ(other.Report(), "held");
  clock.At(3000, [&] { other.Release(); });
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::Success);
  EXPECT_TRUE(Files.SystemFilesLoaded);
  // Exactly 3000 ms shows that loading kept trying while the file was held and went on as soon as
  // it was released.
  EXPECT_EQ(clock.ElapsedMilliseconds(), 3000u);
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

// The read of a record locked past the time-out ends with one more try;
// when that one reads it, the files are loaded.
TEST_F(SystemFiles, ANodeRecordReadByTheLastTryAfterTheTimeOutLoads) {
  tree.Write("c/kv/KVNODE.DAT", NodeRecordBytes("C:\\KV\\", ""));
  tree.Write("c/kv/KVSYSTEM.DAT", std::string(256, 's'));
  ReleasingClock clock(platform.Clock());
  // 256 is the full length of the record that NodeRecordBytes builds.
  HoldingProcess other(tree.Path("c/kv/KVNODE.DAT"), 0x42, 0, 256);
  ASSERT_EQ(other.Report(), "held");
  clock.At(10000, [&] { other.Release(); });
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::Success);
  EXPECT_GE(clock.ElapsedMilliseconds(), 10000u);
  EXPECT_TRUE(Files.SystemFilesLoaded);
  EXPECT_EQ(Files.SystemRecord[0], 's');
}

TEST_F(SystemFiles, AMissingSystemFileLeavesThemUnloaded) {
  tree.Write("c/kv/KVNODE.DAT", NodeRecordBytes("C:\\KV\\DATA\\", ""));
  // This file only makes the data directory exist, so that the system file is the one thing
  // missing.
  tree.Write("c/kv/data/KVUSERS.DAT", "");
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::FileNotFound);
  EXPECT_FALSE(Files.SystemFilesLoaded);
  // The node file was read before the failure, and its path is kept.
  EXPECT_EQ(Files.DataPath, "C:\\KV\\DATA\\");
}

TEST_F(SystemFiles, AShortRecordLeavesThemUnloaded) {
  tree.Write("c/kv/KVNODE.DAT", NodeRecordBytes("C:\\KV\\", ""));
  tree.Write("c/kv/KVSYSTEM.DAT", std::string(100, 's'));
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::ReadPastEnd);
  EXPECT_FALSE(Files.SystemFilesLoaded);
  // A full record in the same place then loads, so the failed attempt leaves nothing behind that
  // blocks a later one.
  tree.Write("c/kv/KVSYSTEM.DAT", std::string(256, 's'));
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::Success);
  EXPECT_TRUE(Files.SystemFilesLoaded);
}

TEST_F(SystemFiles, OverlongLengthBytesAreCutToTheirFields) {
  std::string record = NodeRecordBytes(std::string(28, 'D'), "");
  // Both length bytes claim more than their fields hold, 200 against 28 and 255 against 150, and
  // the loader has to cut them to those sizes.
  record[18] = static_cast<char>(200);
  record[105] = static_cast<char>(255);
  tree.Write("c/kv/KVNODE.DAT", record);
  EXPECT_TRUE(Failed(LoadSystemFiles("C:\\KV\\"))) << "there is no system file";
  EXPECT_EQ(Files.DataPath.Length(), 28) << "a full data path gets no backslash";
  EXPECT_EQ(Files.DataPath.Last(), 'D');
  EXPECT_EQ(Files.MessagePath.Length(), 150);
}

TEST_F(SystemFiles, AnEmptyDataPathBecomesTheRoot) {
  tree.Write("c/kv/KVNODE.DAT", NodeRecordBytes("", ""));
  tree.Write("c/KVSYSTEM.DAT", std::string(256, 's'));
  // A lone backslash means the root of the current drive, so the program has to stand on C: for
  // the system file in c to be found.
  tree.EnterDirectory("c/kv");
  EXPECT_EQ(LoadSystemFiles("C:\\KV\\"), DosResult::Success);
  EXPECT_EQ(Files.DataPath, "\\");
  EXPECT_TRUE(Files.SystemFilesLoaded);
}

}  // namespace
