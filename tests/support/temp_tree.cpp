/*
 * Gives a test its own directory under /tmp and turns relative names into paths below it through
 * Path. The constructor remembers the current directory and MapDrive notes each environment
 * variable it sets; the destructor undoes both, lifts any write protection and deletes the tree.
 * Current directory and environment belong to the whole process, so they stay changed until then.
 * MakeReadOnly has to come after the files and directories are in place.
 */
#include "support/temp_tree.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {
// Root ignores permissions; the immutable flag stops even root from
// opening a file for writing (where the file system has it).
void SetImmutable(const std::string& path, bool immutable) {
  if (geteuid() != 0) return;
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  // Reading the flags first leaves the others unchanged; a file system without them fails here and
  // the path stays as it was.
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  close(fd);
}
}  // namespace

TempTree::TempTree() {
  char pattern[] = "/tmp/kvscan-tree-XXXXXX";
  // mkdtemp replaces the X characters in place, which is why the pattern is a writable array.
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  root = pattern;
  savedDirectory = std::filesystem::current_path();
}

TempTree::~TempTree() {
  // Leaves the tree first, since its directories are about to be deleted.
  std::filesystem::current_path(savedDirectory);
  for (const std::string& name : mappedDrives) unsetenv(name.c_str());
  std::error_code ignored;
  SetImmutable(root, false);
  for (auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
    // An immutable entry refuses permission changes and deletion, even from root, so the flag goes
    // before the rest.
    SetImmutable(entry.path(), false);
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root, ignored);
}

std::string TempTree::Path(const std::string& relative) const {
  return relative.empty() ? root : root + "/" + relative;
}

void TempTree::Write(const std::string& relative, const std::string& contents) {
  std::filesystem::path path = Path(relative);
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the program under test opens it.
  std::ofstream(path, std::ios::binary) << contents;
}

std::string TempTree::Read(const std::string& relative) const {
  std::ifstream file(Path(relative), std::ios::binary);
  std::stringstream contents;
  // A missing file and an empty one both come back as "".
  contents << file.rdbuf();
  return contents.str();
}

void TempTree::SetModified(const std::string& relative, int secondsAfter) {
  tm local{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026.
  local.tm_year = 126;
  local.tm_mon = 11;
  local.tm_mday = 22;
  local.tm_hour = 10;
  local.tm_isdst = -1;
  timeval times[2] = {{mktime(&local) + secondsAfter, 0}, {mktime(&local) + secondsAfter, 0}};
  utimes(Path(relative).c_str(), times);
}

void TempTree::MapDrive(char letter, const std::string& relative) {
  std::string name = std::string("KVSCAN_DRIVE_") + letter;
  std::filesystem::create_directories(Path(relative));
  setenv(name.c_str(), Path(relative).c_str(), 1);
  mappedDrives.push_back(name);
}

void TempTree::EnterDirectory(const std::string& relative) {
  std::filesystem::create_directories(Path(relative));
  std::filesystem::current_path(Path(relative));
}

void TempTree::MakeReadOnly() {
  namespace fs = std::filesystem;
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (auto& entry : fs::recursive_directory_iterator(root)) {
    // Write bits go before the flag, because an immutable file no longer accepts a permission
    // change.
    fs::permissions(entry.path(), writable, fs::perm_options::remove);
    SetImmutable(entry.path(), true);
  }
  fs::permissions(root, writable, fs::perm_options::remove);
  SetImmutable(root, true);
}

}  // namespace testing_support
