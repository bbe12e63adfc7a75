// Shared text files: reading, creating, appending after the last text.
#include "share/shared_text.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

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
    ASSERT_EQ(AppendText(file), DosResult::Success);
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
  // Blocks are counted in 128s from the start of the file. In the 151-byte case the last one
  // starts at 128, so the ctrl-z at 130 is found. In the 129-byte case it holds a single byte, and
  // the ctrl-z at 5 is passed over. Nothing is cut off behind the new text: NEW replaces the
  // ctrl-z and two of the 20 b's, which leaves 18.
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
    // The name is given in capitals although the file was written in small letters, so each row
    // relies on a lookup that ignores case.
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
  // truncate lengthens the empty file with zero bytes, which saves writing 16 MB; the x line added
  // next brings it to the full size.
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
  // An offset cut to 24 bits would be 100 and put the entry inside the first 128 bytes, so these
  // must all still be zero.
  char start[128];
  check = fopen(tree.Path("big.log").c_str(), "rb");
  fread(start, 1, sizeof start, check);
  fclose(check);
  EXPECT_EQ(std::string(start, 128), Bytes(128, '\0')) << "nothing written into the middle";
}

TEST_F(SharedTextFiles, LinesAreReadUpToTheEndOrACtrlZ) {
  // The literal is split before "after" because the escape would otherwise take in its a and f as
  // hex digits. The second line ends in a bare line feed, which must end a line too.
  tree.Write("door.dat", "first\r\nsecond\nthird\r\n" + Bytes(300, 'L') + "\r\nlast\x1a" "after");
  SharedText file;
  AssignShared(file, "DOOR.DAT");
  ASSERT_EQ(OpenTextForReading(file), DosResult::Success);
  EXPECT_EQ(ReadTextLine(file), "first");
  EXPECT_EQ(ReadTextLine(file), "second");
  EXPECT_EQ(ReadTextLine(file), "third");
  // A line is cut to 255 characters and its other 45 are dropped: the next read gives "last", not
  // the rest of this one.
  EXPECT_EQ(ReadTextLine(file), Text(Bytes(255, 'L').c_str()));
  EXPECT_FALSE(TextAtEnd(file));
  EXPECT_EQ(ReadTextLine(file), "last");
  EXPECT_TRUE(TextAtEnd(file));
  EXPECT_EQ(ReadTextLine(file), "");
  CloseText(file);
}

TEST_F(SharedTextFiles, AFailedOpenGivesItsResultAndNoHandle) {
  SharedText file;
  AssignShared(file, "MISSING.DAT");
  EXPECT_EQ(OpenTextForReading(file), DosResult::FileNotFound);
  EXPECT_EQ(file.handle, 0xFFFF);
  EXPECT_EQ(file.mode, TextMode::Closed);
  // Here the directory is missing, not just the file, which gives PathNotFound instead of
  // FileNotFound; the backslash counts as a separator.
  AssignShared(file, "NODIR\\NEW.TXT");
  EXPECT_EQ(CreateText(file), DosResult::PathNotFound);
}

TEST_F(SharedTextFiles, ReadingNeverBlocksAnotherNodeThatWrites) {
  tree.Write("callers.log", "one\r\n");
  HoldingProcess other(tree.Path("callers.log"), 0x42);
  ASSERT_EQ(other.Report(), "held");
  SharedText file;
  AssignShared(file, "CALLERS.LOG");
  ASSERT_EQ(OpenTextForReading(file), DosResult::Success);
  EXPECT_EQ(ReadTextLine(file), "one");
  CloseText(file);
  EXPECT_EQ(AppendText(file), DosResult::AccessDenied) << "an append wants compatibility mode";
  EXPECT_EQ(tree.Read("callers.log"), "one\r\n");
}

TEST_F(SharedTextFiles, NamesLongerThan64CharactersWork) {
  std::string directory = "a-directory-with-a-rather-long-name/and-another-quite-long-one";
  tree.EnterDirectory(directory);
  tree.EnterDirectory("");
  std::string name = directory + "/the-log-file-itself.txt";
  // 62 characters of directories, a slash and 23 of file name make 86; the check keeps a later
  // shortening from emptying the test.
  ASSERT_GT(name.size(), 64u);
  SharedText file;
  AssignShared(file, name.c_str());
  ASSERT_EQ(CreateText(file), DosResult::Success);
  WriteTextLine(file, "kept");
  CloseText(file);
  EXPECT_EQ(tree.Read(name), "kept\r\n");
}

// A host appending its own lines meanwhile, with plain O_APPEND writes and
// no sharing modes: the entry goes after them, whole, in one write.
TEST_F(SharedTextFiles, AnEntryGoesAfterWhatAHostAppendedMeanwhile) {
  // In the second row an append to the unchanged file would start on the ctrl-z at byte 5. Once
  // the host has written behind it, the entry goes to the new end and the ctrl-z stays.
  const AppendCase cases[] = {
      {"at the end", "one\r\n", "one\r\nhost\r\nNEW\r\n"},
      {"after a ctrl-z the host appended behind", "one\r\n\x1a", "one\r\n\x1ahost\r\nNEW\r\n"},
  };
  for (const AppendCase& row : cases) {
    tree.Write("callers.log", row.before);
    SharedText file;
    AssignShared(file, "CALLERS.LOG");
    ASSERT_EQ(AppendText(file), DosResult::Success);
    // NE is held back and W joins it, so the file gets the whole entry at CloseText and the host's
    // line cannot split it.
    WriteText(file, "NE");
    int host = open(tree.Path("callers.log").c_str(), O_WRONLY | O_APPEND);
    ASSERT_EQ(write(host, "host\r\n", 6), 6);
    close(host);
    WriteTextLine(file, "W");
    EXPECT_EQ(tree.Read("callers.log"), row.before + "host\r\n") << "nothing before the close";
    CloseText(file);
    EXPECT_EQ(tree.Read("callers.log"), row.after) << row.name;
  }
}

// A host that locks the records it writes (and takes no open modes): the
// entry's write at the close is refused, which ends the run.
TEST_F(SharedTextFiles, AWriteRefusedAtTheCloseEndsTheRun) {
  const std::string before = Bytes(254, 'a') + "\r\n";  // its last block ends at the lock
  tree.Write("callers.log", before);
  int host = open(tree.Path("callers.log").c_str(), O_RDWR);
  // The braces also zero l_pid, which the F_OFD commands demand.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 256;
  lock.l_len = 100;
  // A lock of the open file description also stands against other descriptors of the same process;
  // an ordinary F_SETLK lock would not stop CloseText here. It covers bytes 256 to 355, past the
  // end of the file, where the entry would go.
  ASSERT_EQ(fcntl(host, F_OFD_SETLK, &lock), 0);
  SharedText file;
  AssignShared(file, "CALLERS.LOG");
  ASSERT_EQ(AppendText(file), DosResult::Success);
  WriteTextLine(file, "lost?");
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { CloseText(file); }), 5);
  close(host);
  EXPECT_EQ(tree.Read("callers.log"), before);
}

}  // namespace
