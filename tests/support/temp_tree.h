// A temporary directory tree for file tests: files written with Linux
// paths below it, the drive mappings of the hosted platform, and the
// process's current directory, all put back when it goes.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

namespace testing_support {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The Linux path of `relative` below the tree (the tree itself for "").
  std::string Path(const std::string& relative = "") const;
  // Writes a file (creating its directories).
  void Write(const std::string& relative, const std::string& contents);
  std::string Read(const std::string& relative) const;
  // Sets the modification time, seconds after 2026-12-22 10:00 local time.
  void SetModified(const std::string& relative, int secondsAfter);
  // Maps drive `letter` to `relative` below the tree.
  void MapDrive(char letter, const std::string& relative);
  // Makes `relative` the process's current directory.
  void EnterDirectory(const std::string& relative);
  // Takes write permission from every file and directory of the tree.
  void MakeReadOnly();

 private:
  std::string root;
  std::string savedDirectory;
  std::vector<std::string> mappedDrives;
};

}  // namespace testing_support
