// DOS files on Linux: names, drives, errors, sharing between processes.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include <string>

#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "support/dos_name_cases.h"
#include "support/temp_tree.h"
#include "unit/share/holding_process.h"

using testing_support::HoldingProcess;
using testing_support::TempTree;

namespace {

// Opens `name`, reads it whole and closes it; the DOS result of the open.
uint16_t ReadWhole(const char* name, std::string& contents, uint8_t mode = 0x40) {
  DosHandle handle;
  if (DosResult error = DosOpenFile(name, mode, handle); Failed(error)) return CodeOf(error);
  char buffer[256];
  uint16_t done = 0;
  contents.clear();
  while (!Failed(DosReadFile(handle, buffer, sizeof buffer, done)) && done) contents.append(buffer, done);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  return 0;
}

class DosFiles : public ::testing::Test {
 protected:
  TempTree tree;
};

TEST_F(DosFiles, DriveLettersBackslashesAndCaseFindTheFiles) {
  tree.Write("c/kv/data/kvsystem.dat", "system");
  tree.Write("c/kv/Other.Txt", "other");
  tree.MapDrive('C', "c");
  tree.EnterDirectory("c/kv");
  std::string contents;
  EXPECT_EQ(ReadWhole("C:\\KV\\DATA\\KVSYSTEM.DAT", contents), 0);
  EXPECT_EQ(contents, "system");
  EXPECT_EQ(ReadWhole("c:\\kv\\other.txt", contents), 0);
  EXPECT_EQ(contents, "other");
  EXPECT_EQ(ReadWhole("DATA\\KVSYSTEM.DAT", contents), 0);
  EXPECT_EQ(ReadWhole("\\KV\\DATA\\..\\OTHER.TXT", contents), 0);
  EXPECT_EQ(contents, "other");
}

TEST_F(DosFiles, MissingFilesDirectoriesAndDrivesGiveTheDosCodes) {
  tree.MapDrive('C', "c");
  tree.EnterDirectory("c");
  std::string contents;
  EXPECT_EQ(ReadWhole("C:\\NOFILE.DAT", contents), 2);
  EXPECT_EQ(ReadWhole("C:\\NODIR\\FILE.DAT", contents), 3);
  EXPECT_EQ(ReadWhole("Q:\\FILE.DAT", contents), 3);
  DosHandle handle;
  EXPECT_EQ(DosCreateFile("Q:\\FILE.DAT", handle), DosResult::PathNotFound);
  EXPECT_EQ(DosOpenFile("C:\\", 0x40, handle), DosResult::AccessDenied);
  EXPECT_EQ(DosCloseFile(77), DosResult::InvalidHandle);
  char directory[64];
  EXPECT_EQ(DosCurrentDirectory(16, directory), DosResult::InvalidDrive);
}

// Opens `name` for reading (way 0), reading and writing (1) or by a
// create (2); the DOS result.
uint16_t OpenEachWay(const char* name, int way) {
  DosHandle handle = 0;
  DosResult error =
      way == 2 ? DosCreateFile(name, handle) : DosOpenFile(name, way == 0 ? 0x40 : 0x42, handle);
  if (!Failed(error)) {
    EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  }
  return CodeOf(error);
}

// What is not a regular file below 4 GiB is no DOS file: every open is
// refused at once with 5, and nothing is waited for or changed.
TEST_F(DosFiles, OnlyRegularFilesBelowFourGigabytesOpen) {
  tree.MapDrive('C', "c");
  tree.Write("c/below", "");
  ASSERT_EQ(mkfifo(tree.Path("c/fifo").c_str(), 0666), 0);
  ASSERT_EQ(symlink("/dev/null", tree.Path("c/device").c_str()), 0);
  int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socketPath = tree.Path("c/socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const int64_t four = int64_t{1} << 32;
  struct Sized {
    const char* name;
    int64_t size;
    uint16_t error;
  } sizes[] = {{"c/below", four - 16, 0}, {"c/limit", four, 5}, {"c/above", four + 160, 5},
               {"c/twice", 2 * four - 16, 5}};
  for (const Sized& file : sizes) {
    tree.Write(file.name, "");
    ASSERT_EQ(truncate(tree.Path(file.name).c_str(), file.size), 0);
  }
  const char* refused[] = {"C:\\FIFO", "C:\\DEVICE", "C:\\SOCKET", "C:\\"};
  for (int way = 0; way < 3; ++way) {
    for (const char* name : refused) EXPECT_EQ(OpenEachWay(name, way), 5) << name << " way " << way;
    for (const Sized& file : sizes) {
      if (way == 2) continue;  // a create would cut it
      std::string name = std::string("C:\\") + (file.name + 2);
      EXPECT_EQ(OpenEachWay(name.c_str(), way), file.error) << name << " way " << way;
    }
  }
  DosHandle growing;
  ASSERT_EQ(DosOpenFile("C:\\BELOW", 0x40, growing), DosResult::Success);
  ASSERT_EQ(truncate(tree.Path("c/below").c_str(), four + 160), 0);
  uint32_t position = 7;
  EXPECT_EQ(DosMoveFilePointer(growing, SeekFromEnd, 0, position), DosResult::InvalidFunction) << "grown past 4 GiB";
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(DosCloseFile(growing), DosResult::Success);
  struct stat info;
  ASSERT_EQ(lstat(tree.Path("c/fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(stat(tree.Path("c/twice").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 2 * four - 16);
  close(listening);
}

// A name that opened once opens again under the path it had, without the
// look before the open: whatever stands there since is refused all the
// same (a FIFO without waiting for its writer), and a file put back, or
// found again under another case, opens.
TEST_F(DosFiles, WhatTakesThePlaceOfAFileOpenedBeforeIsJudgedAfresh) {
  tree.MapDrive('C', "c");
  std::string path = tree.Path("c/swapped.dat");
  auto regular = [&] { tree.Write("c/swapped.dat", "data"); };
  auto fifo = [&] { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); };
  auto device = [&] { ASSERT_EQ(symlink("/dev/null", path.c_str()), 0); };
  auto huge = [&] {
    tree.Write("c/swapped.dat", "");
    ASSERT_EQ(truncate(path.c_str(), int64_t{1} << 32), 0);
  };
  struct StandIn {
    const char* what;
    std::function<void()> make;
  } standIns[] = {{"FIFO", fifo}, {"device", device}, {"4 GiB file", huge}};
  std::string contents;
  for (const StandIn& standIn : standIns) {
    regular();
    ASSERT_EQ(ReadWhole("C:\\SWAPPED.DAT", contents), 0) << standIn.what;
    ASSERT_EQ(unlink(path.c_str()), 0);
    standIn.make();
    for (int attempt = 0; attempt < 2; ++attempt)
      EXPECT_EQ(ReadWhole("C:\\SWAPPED.DAT", contents), 5) << standIn.what << " attempt " << attempt;
    ASSERT_EQ(unlink(path.c_str()), 0);
  }
  regular();
  EXPECT_EQ(ReadWhole("C:\\SWAPPED.DAT", contents), 0);
  ASSERT_EQ(rename(path.c_str(), tree.Path("c/SWAPPED.DAT").c_str()), 0);
  EXPECT_EQ(ReadWhole("C:\\SWAPPED.DAT", contents), 0) << "found again under another case";
  EXPECT_EQ(contents, "data");
}

TEST_F(DosFiles, NewFilesKeepTheNameAsWrittenAndCreateCutsOldOnes) {
  tree.MapDrive('D', "d");
  tree.Write("d/old.txt", "old contents");
  DosHandle handle;
  ASSERT_EQ(DosCreateFile("D:\\NewFile.Txt", handle), DosResult::Success);
  uint16_t done;
  EXPECT_EQ(DosWriteFile(handle, "abc", 3, done), DosResult::Success);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read("d/NewFile.Txt"), "abc");
  ASSERT_EQ(DosCreateFile("D:\\OLD.TXT", handle), DosResult::Success);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read("d/old.txt"), "");
}

// The table that the DOS build's smoke test checks in DOSBox.
TEST_F(DosFiles, NamesAreCutAndRefusedAsDosDoes) {
  for (const char* drive : {"c/", "c/dir/"}) {
    tree.Write(std::string(drive) + "LONGNAME.TXT", "L");
    tree.Write(std::string(drive) + "NOTE.TEX", "N");
    tree.Write(std::string(drive) + "MBKVMSG0.IDX", "M");
    tree.Write(std::string(drive) + "LONGDIRE/FILE.TXT", "D");
  }
  tree.MapDrive('C', "c");
  tree.EnterDirectory("c");
  for (const dos_name_cases::NameCase& c : dos_name_cases::Cases) {
    for (std::string prefix : {"", "C:\\DIR\\"}) {
      std::string name = prefix + c.name;
      std::string contents;
      EXPECT_EQ(ReadWhole(name.c_str(), contents), c.error) << name;
      if (!c.error) {
        EXPECT_EQ(contents, std::string(1, c.first)) << name;
      }
    }
  }
  DosHandle handle;
  ASSERT_EQ(DosCreateFile(dos_name_cases::CreatedLong, handle), DosResult::Success);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read(std::string("c/") + dos_name_cases::CreatedAs), "");
}

// The length cases of the same table; the relative ones again from a
// current directory twelve levels down, where the join passes the limit.
TEST_F(DosFiles, NamesBeyondDosLengthAreRefusedAsDosDoes) {
  for (std::string file : dos_name_cases::LengthTree) {
    for (char& c : file)
      if (c == '\\') c = '/';
    tree.Write("c/" + file, "E");
  }
  tree.MapDrive('C', "c");
  tree.EnterDirectory("c");
  for (const dos_name_cases::NameCase& c : dos_name_cases::LengthCases) {
    std::string contents;
    EXPECT_EQ(ReadWhole(c.name, contents), c.error) << c.name;
    if (!c.error) {
      EXPECT_EQ(contents, std::string(1, c.first)) << c.name;
    }
  }
  std::string twelve = "c";
  for (int level = 0; level < 12; ++level) twelve += "/ABCDEFGH";
  tree.EnterDirectory(twelve);
  std::string contents;
  EXPECT_EQ(ReadWhole("XXXXXXXX\\ABCDEFGH", contents), 0);
  EXPECT_EQ(ReadWhole("XXXXXXX\\ABCDEFGH.T", contents), 2);
  EXPECT_EQ(ReadWhole("ABCDEFGH\\XXXXXXXX\\A", contents), 3);
  EXPECT_EQ(ReadWhole("..\\..\\ABCDEFGH\\ABCDEFGH\\XXXXXXXX\\ABCDEFGH", contents), 0);
}

TEST_F(DosFiles, CreatingANewFileNeverTouchesOneThatExists) {
  tree.MapDrive('D', "d");
  tree.Write("d/old.txt", "old contents");
  DosHandle handle;
  EXPECT_EQ(DosCreateNewFile("D:\\OLD.TXT", handle), DosResult::FileExists);
  EXPECT_EQ(tree.Read("d/old.txt"), "old contents");
  ASSERT_EQ(DosCreateNewFile("D:\\NEW.TXT", handle), DosResult::Success);
  uint16_t done;
  EXPECT_EQ(DosWriteFile(handle, "abc", 3, done), DosResult::Success);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read("d/NEW.TXT"), "abc");
}

TEST_F(DosFiles, PositionMovesFromStartCurrentAndEnd) {
  tree.MapDrive('C', "c");
  tree.Write("c/f.dat", "0123456789");
  DosHandle handle;
  ASSERT_EQ(DosOpenFile("C:\\F.DAT", 0x42, handle), DosResult::Success);
  uint32_t position = 0;
  EXPECT_EQ(DosMoveFilePointer(handle, SeekFromEnd, -3, position), DosResult::Success);
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(DosMoveFilePointer(handle, SeekFromCurrent, -5, position), DosResult::Success);
  EXPECT_EQ(position, 2u);
  char c;
  uint16_t done;
  EXPECT_EQ(DosReadFile(handle, &c, 1, done), DosResult::Success);
  EXPECT_EQ(c, '2');
  EXPECT_EQ(DosMoveFilePointer(handle, SeekFromStart, 9, position), DosResult::Success);
  EXPECT_EQ(DosReadFile(handle, &c, 1, done), DosResult::Success);
  EXPECT_EQ(c, '9');
  EXPECT_EQ(DosReadFile(handle, &c, 1, done), DosResult::Success);
  EXPECT_EQ(done, 0);
  EXPECT_NE(DosMoveFilePointer(handle, SeekFromCurrent, -11, position), DosResult::Success) << "before the start";
  EXPECT_EQ(DosMoveFilePointer(handle, SeekFromCurrent, -4, position), DosResult::Success) << "the old position stays";
  EXPECT_EQ(position, 6u);
  EXPECT_EQ(DosWriteFile(handle, "ab", 2, done), DosResult::Success);
  EXPECT_EQ(DosMoveFilePointer(handle, SeekFromEnd, 2, position), DosResult::Success);
  EXPECT_EQ(position, 12u);
  EXPECT_EQ(DosWriteFile(handle, "z", 1, done), DosResult::Success);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read("c/f.dat"), std::string("012345ab89\0\0z", 13));
}

TEST_F(DosFiles, AccessOfTheHandleIsEnforced) {
  tree.MapDrive('C', "c");
  tree.Write("c/f.dat", "data");
  DosHandle reading, writing;
  ASSERT_EQ(DosOpenFile("C:\\F.DAT", 0x40, reading), DosResult::Success);
  ASSERT_EQ(DosOpenFile("C:\\F.DAT", 0x41, writing), DosResult::Success);
  char c = 'x';
  uint16_t done;
  EXPECT_EQ(DosWriteFile(reading, &c, 1, done), DosResult::AccessDenied);
  EXPECT_EQ(DosReadFile(writing, &c, 1, done), DosResult::AccessDenied);
  EXPECT_EQ(DosCloseFile(reading), DosResult::Success);
  EXPECT_EQ(DosCloseFile(writing), DosResult::Success);
  DosHandle handle;
  EXPECT_EQ(DosOpenFile("C:\\F.DAT", 0x03, handle), DosResult::InvalidAccessCode);
}

TEST_F(DosFiles, CurrentDirectoryIsReportedOnTheDriveThatHoldsIt) {
  tree.MapDrive('C', "c");
  tree.MapDrive('E', "c/bbs/deep");
  tree.EnterDirectory("c/bbs");
  char directory[64];
  EXPECT_EQ(DosCurrentDrive(), 2);
  ASSERT_EQ(DosCurrentDirectory(2, directory), DosResult::Success);
  EXPECT_STREQ(directory, "bbs");
  ASSERT_EQ(DosCurrentDirectory(4, directory), DosResult::Success);
  EXPECT_STREQ(directory, "");
  tree.EnterDirectory("c/bbs/deep/node1");
  EXPECT_EQ(DosCurrentDrive(), 4);
  ASSERT_EQ(DosCurrentDirectory(4, directory), DosResult::Success);
  EXPECT_STREQ(directory, "node1");
}

TEST_F(DosFiles, WithoutAMappedDriveTheRootIsTheFirstFreeDrive) {
  tree.MapDrive('C', "c");
  tree.Write("elsewhere/file.txt", "x");
  tree.EnterDirectory("elsewhere");
  EXPECT_EQ(DosCurrentDrive(), 3);
  char directory[64];
  ASSERT_EQ(DosCurrentDirectory(3, directory), DosResult::Success);
  std::string path = std::string("D:\\") + directory + "\\FILE.TXT";
  std::string contents;
  EXPECT_EQ(ReadWhole(path.c_str(), contents), 0);
  EXPECT_EQ(contents, "x");
}

TEST_F(DosFiles, DirectorySearchGivesThePackedStampOfOrdinaryFiles) {
  tree.MapDrive('C', "c");
  tree.Write("c/kvdoors.dat", "x");
  tree.SetModified("c/kvdoors.dat", 3 * 3600 + 25 * 60 + 7);  // 2026-12-22 13:25:07
  tree.EnterDirectory("c/sub");
  tree.EnterDirectory("c");
  uint32_t stamp = 0;
  ASSERT_EQ(DosFindFirst("KVDOORS.DAT", 0x20, stamp), DosResult::Success);
  EXPECT_EQ(stamp >> 16, ((2026u - 1980) << 9) | (12u << 5) | 22u);
  EXPECT_EQ(stamp & 0xFFFF, (13u << 11) | (25u << 5) | 3u);
  EXPECT_EQ(DosFindFirst("SUB", 0x20, stamp), DosResult::FileNotFound);
  EXPECT_EQ(DosFindFirst("KVMAIN.DAT", 0x20, stamp), DosResult::FileNotFound);
  EXPECT_EQ(DosMajorVersion(), 5);
}

// Each row: the other process's open mode, this process's open mode, and
// whether this open must be refused.
struct SharingCase {
  int heldMode;
  uint8_t openMode;
  bool refused;
};

TEST_F(DosFiles, OpenModesAreHonouredBetweenProcesses) {
  const SharingCase cases[] = {
      {0x40, 0x40, false},  // deny none, read + deny none, read
      {0x42, 0x40, false},  // deny none, read/write + reading
      {0x20, 0x40, false},  // deny write + reading
      {0x20, 0x41, true},   // deny write + writing
      {0x10, 0x40, true},   // deny read and write + reading
      {0x30, 0x41, false},  // deny read + writing only
      {0x30, 0x40, true},   // deny read + reading
      {0x02, 0x40, true},   // compatibility mode excludes other processes
      {0x41, 0x20, true},   // a writer holds it + deny write
      {0x40, 0x20, false},  // a reader holds it + deny write
      {0x40, 0x10, true},   // a reader holds it + deny read and write
      {0x41, 0x00, true},   // a writer holds it + compatibility, reading
      {0x40, 0x00, true},   // a reader holds it + compatibility, reading
      {0x40, 0x22, false},  // a reader holds it + deny write, read/write
      {0x20, 0x22, true},   // deny write + deny write, read/write
      {0x30, 0x12, true},   // deny read + deny read and write, read/write
  };
  tree.Write("f.dat", "data");
  for (const SharingCase& row : cases) {
    HoldingProcess other(tree.Path("f.dat"), row.heldMode);
    ASSERT_EQ(other.Report(), "held");
    tree.EnterDirectory("");
    DosHandle handle;
    DosResult result = DosOpenFile("F.DAT", row.openMode, handle);
    EXPECT_EQ(result, row.refused ? DosResult::AccessDenied : DosResult::Success)
        << std::hex << row.heldMode << " then " << +row.openMode;
    if (!Failed(result)) {
      HoldingProcess third(tree.Path("f.dat"), 0x10);
      EXPECT_EQ(third.Report(), "refused 5") << "this open is seen by others";
      EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
    }
  }
  HoldingProcess after(tree.Path("f.dat"), 0x10);
  EXPECT_EQ(after.Report(), "held") << "every lock went with its open";
}

TEST_F(DosFiles, ACreateDoesNotEmptyAFileAnotherProcessHolds) {
  tree.Write("log.txt", "kept");
  HoldingProcess other(tree.Path("log.txt"), 0x42);
  ASSERT_EQ(other.Report(), "held");
  tree.EnterDirectory("");
  DosHandle handle;
  EXPECT_EQ(DosCreateFile("LOG.TXT", handle), DosResult::AccessDenied);
  EXPECT_EQ(tree.Read("log.txt"), "kept");
}

TEST_F(DosFiles, ALockedRecordCannotBeReadUntilItIsFreed) {
  tree.Write("users.dat", std::string(512, 'u'));
  tree.EnterDirectory("");
  HoldingProcess other(tree.Path("users.dat"), 0x42, 256, 256);
  ASSERT_EQ(other.Report(), "held");
  DosHandle handle;
  ASSERT_EQ(DosOpenFile("USERS.DAT", 0x40, handle), DosResult::Success);
  char record[256];
  uint16_t done = 99;
  EXPECT_EQ(DosReadFile(handle, record, 256, done), DosResult::Success) << "record 0 is free";
  EXPECT_EQ(DosReadFile(handle, record, 256, done), DosResult::AccessDenied);
  EXPECT_EQ(done, 0);
  other.Release();
  EXPECT_EQ(DosReadFile(handle, record, 256, done), DosResult::Success);
  EXPECT_EQ(done, 256);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
}

// Small reads come from a block read ahead, checked for other opens' locks
// as a whole: a lock in the block makes each small read check its own
// bytes, so only the locked ones are refused, and the bytes come as the
// file has them once the lock is gone.
TEST_F(DosFiles, SmallReadsAreReadAheadAndStillMeetLockedRecords) {
  std::string text;
  for (int i = 0; i < 600; ++i) text += static_cast<char>('a' + i % 26);
  tree.Write("door.txt", text);
  tree.EnterDirectory("");
  HoldingProcess other(tree.Path("door.txt"), 0x42, 300, 10);
  ASSERT_EQ(other.Report(), "held");
  DosHandle handle;
  ASSERT_EQ(DosOpenFile("DOOR.TXT", 0x40, handle), DosResult::Success);
  std::string got;
  char c = 0;
  uint16_t done = 0;
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(DosReadFile(handle, &c, 1, done), DosResult::Success) << i;
    got += c;
  }
  EXPECT_EQ(DosReadFile(handle, &c, 1, done), DosResult::AccessDenied) << "byte 300 is locked";
  other.Release();
  while (DosReadFile(handle, &c, 1, done) == DosResult::Success && done == 1) got += c;
  EXPECT_EQ(got, text);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
}

// The small writes to a file that no other open can see are written
// together: what the file holds after the close, and after a move of the
// position or a read in between, is what was written, byte for byte.
TEST_F(DosFiles, SmallWritesOfACreatedFileLandWhereTheyWereWritten) {
  tree.EnterDirectory("");
  DosHandle handle;
  ASSERT_EQ(DosCreateFile("NEW.TXT", handle), DosResult::Success);
  uint16_t done = 0;
  for (char c : std::string("first line\r\n")) ASSERT_EQ(DosWriteFile(handle, &c, 1, done), DosResult::Success);
  uint32_t position = 0;
  ASSERT_EQ(DosMoveFilePointer(handle, SeekFromStart, 0, position), DosResult::Success);
  char c = 0;
  ASSERT_EQ(DosReadFile(handle, &c, 1, done), DosResult::Success);
  EXPECT_EQ(c, 'f') << "held writes are written before a read";
  ASSERT_EQ(DosMoveFilePointer(handle, SeekFromEnd, 0, position), DosResult::Success);
  EXPECT_EQ(position, 12u);
  for (char c : std::string("second")) ASSERT_EQ(DosWriteFile(handle, &c, 1, done), DosResult::Success);
  ASSERT_EQ(DosMoveFilePointer(handle, SeekFromStart, 0, position), DosResult::Success);
  ASSERT_EQ(DosWriteFile(handle, "F", 1, done), DosResult::Success);
  EXPECT_EQ(DosCloseFile(handle), DosResult::Success);
  EXPECT_EQ(tree.Read("NEW.TXT"), "First line\r\nsecond");
}

}  // namespace
