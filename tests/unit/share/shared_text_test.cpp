// Shared text files: reading, creating, appending after the last text.
#include "share/shared_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "share/io_result.h"
#include "support/fake_platform.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"

using namespace testing_support;

namespace {

class SharedTextFiles : public ::testing::Test {
 protected:
  SharedTextFiles() { tree.EnterDirectory(""); }

  // Appends "NEW" to `name` through the shared text layer.
  void AppendNew(const char* name) {
    SharedText file;
    AssignShared(file, name);
    ASSERT_EQ(AppendText(file), 0);
    WriteText(file, "NEW");
    CloseText(file);
  }

  FakePlatform platform;
  TempTree tree;
};

struct AppendCase {
  const char* name;
  std::string before;
  std::string after;
};

std::string Bytes(size_t count, char fill) { return std::string(count, fill); }

TEST_F(SharedTextFiles, AppendsStartAtTheFirstCtrlZOfTheLastBlockOrAtTheEnd) {
  const AppendCase cases[] = {
      {"empty", "", "NEW"},
      {"ctrl-z after the last line", "line\r\n\x1a", "line\r\nNEW"},
      {"ctrl-z inside the last block", Bytes(130, 'a') + "\x1a" + Bytes(20, 'b'),
       Bytes(130, 'a') + "NEW" + Bytes(18, 'b')},
      {"ctrl-z only in an earlier block", Bytes(10, 'a') + "\x1a" + Bytes(189, 'b'),
       Bytes(10, 'a') + "\x1a" + Bytes(189, 'b') + "NEW"},
      {"exactly 128 bytes with a ctrl-z", Bytes(5, 'a') + "\x1a" + Bytes(122, 'b'),
       Bytes(5, 'a') + "NEW" + Bytes(120, 'b')},
      {"exactly 128 bytes without one", Bytes(128, 'a'), Bytes(128, 'a') + "NEW"},
      {"129 bytes, the ctrl-z in the first block", Bytes(5, 'a') + "\x1a" + Bytes(123, 'b'),
       Bytes(5, 'a') + "\x1a" + Bytes(123, 'b') + "NEW"},
  };
  for (const AppendCase& row : cases) {
    tree.Write("log.txt", row.before);
    AppendNew("LOG.TXT");
    EXPECT_EQ(tree.Read("log.txt"), row.after) << row.name;
  }
}

TEST_F(SharedTextFiles, AppendToAMissingFileCreatesIt) {
  AppendNew("NEWLOG.TXT");
  EXPECT_EQ(tree.Read("NEWLOG.TXT"), "NEW");
}

TEST_F(SharedTextFiles, AnAppendToAFileOver16MegabytesLandsAtItsEnd) {
  const off_t size = 16 * 1024 * 1024 + 100;
  tree.Write("big.log", "");
  ASSERT_EQ(truncate(tree.Path("big.log").c_str(), size - 3), 0);
  FILE* tail = fopen(tree.Path("big.log").c_str(), "ab");
  fputs("x\r\n", tail);
  fclose(tail);
  AppendNew("BIG.LOG");
  FILE* check = fopen(tree.Path("big.log").c_str(), "rb");
  fseek(check, 0, SEEK_END);
  EXPECT_EQ(ftell(check), size + 3);
  char end[7] = {};
  fseek(check, size - 3, SEEK_SET);
  fread(end, 1, 6, check);
  fclose(check);
  EXPECT_EQ(std::string(end), "x\r\nNEW");
  char start[128];
  check = fopen(tree.Path("big.log").c_str(), "rb");
  fread(start, 1, sizeof start, check);
  fclose(check);
  EXPECT_EQ(std::string(start, 128), Bytes(128, '\0')) << "nothing written into the middle";
}

TEST_F(SharedTextFiles, LinesAreReadUpToTheEndOrACtrlZ) {
  tree.Write("door.dat", "first\r\nsecond\nthird\r\n" + Bytes(300, 'L') + "\r\nlast\x1a" "after");
  SharedText file;
  AssignShared(file, "DOOR.DAT");
  ASSERT_EQ(OpenTextForReading(file), 0);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(ReadTextLine(file), "first");
  EXPECT_EQ(ReadTextLine(file), "second");
  EXPECT_EQ(ReadTextLine(file), "third");
  EXPECT_EQ(ReadTextLine(file), Text(Bytes(255, 'L').c_str()));
  EXPECT_FALSE(TextAtEnd(file));
  EXPECT_EQ(ReadTextLine(file), "last");
  EXPECT_TRUE(TextAtEnd(file));
  EXPECT_EQ(ReadTextLine(file), "");
  CloseText(file);
}

TEST_F(SharedTextFiles, AFailedOpenLeavesItsResultPendingAndNoHandle) {
  SharedText file;
  AssignShared(file, "MISSING.DAT");
  EXPECT_EQ(OpenTextForReading(file), 2);
  EXPECT_EQ(TakeIoResult(), 2);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(file.handle, 0xFFFF);
  EXPECT_EQ(file.mode, TextMode::Closed);
  AssignShared(file, "NODIR\\NEW.TXT");
  EXPECT_EQ(CreateText(file), 3);
  EXPECT_EQ(TakeIoResult(), 3);
}

TEST_F(SharedTextFiles, ReadingNeverBlocksAnotherNodeThatWrites) {
  tree.Write("callers.log", "one\r\n");
  HoldingProcess other(tree.Path("callers.log"), 0x42);
  ASSERT_EQ(other.Report(), "held");
  SharedText file;
  AssignShared(file, "CALLERS.LOG");
  ASSERT_EQ(OpenTextForReading(file), 0);
  EXPECT_EQ(ReadTextLine(file), "one");
  CloseText(file);
  EXPECT_EQ(AppendText(file), 5) << "an append wants compatibility mode";
  EXPECT_EQ(tree.Read("callers.log"), "one\r\n");
}

TEST_F(SharedTextFiles, NamesLongerThan64CharactersWork) {
  std::string directory = "a-directory-with-a-rather-long-name/and-another-quite-long-one";
  tree.EnterDirectory(directory);
  tree.EnterDirectory("");
  std::string name = directory + "/the-log-file-itself.txt";
  ASSERT_GT(name.size(), 64u);
  SharedText file;
  AssignShared(file, name.c_str());
  ASSERT_EQ(CreateText(file), 0);
  WriteTextLine(file, "kept");
  CloseText(file);
  EXPECT_EQ(tree.Read(name), "kept\r\n");
}

TEST_F(SharedTextFiles, AWriteTheSystemRefusesEndsTheRun) {
  setenv("KVSCAN_DRIVE_F", "/dev", 1);
  SharedText file;
  AssignShared(file, "F:\\FULL");
  ASSERT_EQ(AppendText(file), 0);
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { WriteTextLine(file, "lost?"); }), 39);
  unsetenv("KVSCAN_DRIVE_F");
}

}  // namespace
