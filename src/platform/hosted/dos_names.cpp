#include "platform/hosted/dos_names.h"

#include <dirent.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/hosted/dos_errors.h"

namespace hosted {
namespace {

// The value of KVSCAN_DRIVE_<letter>, or nullptr when the drive is not mapped.
const char* Mapping(char letter) {
  const char name[] = {'K', 'V', 'S', 'C', 'A', 'N', '_', 'D', 'R', 'I', 'V', 'E', '_', letter, '\0'};
  const char* value = getenv(name);
  return value && *value ? value : nullptr;
}

// A mapped directory as realpath gave it, kept while the drive's variable
// keeps its value: every open asks for its drive's root.
struct ResolvedMapping {
  std::string value;
  std::string root;
};

ResolvedMapping resolvedMappings[26];

std::string MappedRoot(char letter) {
  const char* value = Mapping(letter);
  if (!value) return {};
  ResolvedMapping& known = resolvedMappings[letter - 'A'];
  if (!known.root.empty() && known.value == value) return known.root;
  char* real = realpath(value, nullptr);
  if (!real) return value;
  known = ResolvedMapping{value, real};
  free(real);
  return known.root;
}

char ImplicitDrive() {
  for (char letter = 'C'; letter <= 'Z'; ++letter)
    if (!Mapping(letter)) return letter;
  return 'C';
}

std::string WorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  if (!cwd) return "/";
  std::string path = cwd;
  free(cwd);
  return path;
}

// The part of `path` below `root`, or false when `path` is not inside it.
bool Below(const std::string& root, const std::string& path, std::string& inside) {
  if (root == "/") {
    inside = path.substr(1);
    return true;
  }
  if (path.compare(0, root.size(), root) != 0) return false;
  if (path.size() == root.size()) {
    inside.clear();
    return true;
  }
  if (path[root.size()] != '/') return false;
  inside = path.substr(root.size() + 1);
  return true;
}

std::vector<std::string> Components(const char* name) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* c = name;; ++c) {
    if (*c == '\\' || *c == '/' || *c == '\0') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
      if (*c == '\0') break;
    } else {
      part += *c;
    }
  }
  return parts;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` that matches `component` without regard to case.
bool MatchIgnoringCase(const std::string& directory, const std::string& component,
                       std::string& match) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return false;
  bool found = false;
  while (dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) {
      match = entry->d_name;
      found = true;
      break;
    }
  }
  closedir(listing);
  return found;
}

std::string Join(const std::string& directory, const std::string& component) {
  return directory == "/" ? "/" + component : directory + "/" + component;
}

}  // namespace

std::string DriveRoot(char letter) {
  std::string root = MappedRoot(letter);
  if (root.empty() && letter == ImplicitDrive()) return "/";
  return root;
}

CurrentDirectory CurrentDriveAndDirectory() {
  std::string cwd = WorkingDirectory();
  CurrentDirectory best{ImplicitDrive(), "/", {}};
  Below("/", cwd, best.inside);
  size_t bestDepth = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = MappedRoot(letter);
    std::string inside;
    if (root.empty() || !Below(root, cwd, inside) || root.size() < bestDepth) continue;
    best = CurrentDirectory{letter, root, inside};
    bestDepth = root.size();
  }
  for (char& c : best.inside)
    if (c == '/') c = '\\';
  return best;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the walk of `name` starts (`start`), the root of its drive (`root`)
// and the part after the drive (`rest`); DOS error 3 for a drive that does
// not exist. A name from a drive's root needs neither the current
// directory nor the current drive.
uint16_t StartOf(const char* name, std::string& root, std::string& start, const char*& rest) {
  rest = name;
  char letter = 0;
  if (name[0] && name[1] == ':') {
    letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') return DosPathNotFound;
    rest = name + 2;
    if (IsSeparator(*rest)) {
      root = start = DriveRoot(letter);
      return root.empty() ? DosPathNotFound : 0;
    }
  }
  CurrentDirectory current = CurrentDriveAndDirectory();
  bool onCurrentDrive = !letter || letter == current.drive;
  root = onCurrentDrive ? current.root : DriveRoot(letter);
  if (root.empty()) return DosPathNotFound;
  start = IsSeparator(*rest) || !onCurrentDrive ? root : WorkingDirectory();
  return 0;
}

}  // namespace

bool DosNameAsWritten(const char* name, std::string& path) {
  std::string root;
  const char* rest;
  if (StartOf(name, root, path, rest)) return false;
  for (const std::string& part : Components(rest)) {
    if (part == "." || part == "..") return false;
    path = Join(path, part);
  }
  return true;
}

uint16_t ResolveDosName(const char* name, std::string& path) {
  if (DosNameAsWritten(name, path) && Exists(path)) return 0;
  std::string root;
  const char* rest;
  if (uint16_t error = StartOf(name, root, path, rest)) return error;
  std::vector<std::string> parts = Components(rest);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // Up one directory, never above the drive's root.
      if (path.size() <= root.size()) return DosPathNotFound;
      size_t slash = path.find_last_of('/');
      path.erase(slash == 0 ? 1 : slash);
      continue;
    }
    std::string candidate = Join(path, part);
    std::string match;
    if (!Exists(candidate)) {
      if (MatchIgnoringCase(path, part, match)) candidate = Join(path, match);
      else if (i + 1 < parts.size()) return DosPathNotFound;
    }
    path = candidate;
  }
  return 0;
}

}  // namespace hosted
