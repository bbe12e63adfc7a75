#include "platform/hosted/dos/dos_names.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/hosted/dos/dos_errors.h"
#include "platform/hosted/dos/file_calls.h"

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

// The process's current directory; false when Linux cannot give it (it was
// removed, or a directory above it cannot be read): no directory is guessed.
bool WorkingDirectory(std::string& path) {
  char* cwd = CallFile([] { return getcwd(nullptr, 0); });
  if (!cwd) return false;
  path = cwd;
  free(cwd);
  return true;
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

// Characters that DOS refuses in a name (its answer is "path not found").
bool IsRefused(char c) {
  static const char refused[] = "\";,=<>|[]";
  return static_cast<unsigned char>(c) < 0x20 || strchr(refused, c);
}

// A component as DOS keeps it: the name cut to 8 characters and the
// extension to 3. DOS error 3 for a refused character, and for a second
// dot (2 in the last component: no such file).
DosResult DosComponent(const std::string& part, bool last, std::string& kept) {
  kept = part;
  if (part == "." || part == "..") return DosResult::Success;
  for (char c : part)
    if (IsRefused(c)) return DosResult::PathNotFound;
  size_t dot = part.find('.');
  if (dot == std::string::npos) {
    kept = part.substr(0, 8);
    return DosResult::Success;
  }
  if (part.find('.', dot + 1) != std::string::npos)
    return last ? DosResult::FileNotFound : DosResult::PathNotFound;
  std::string extension = part.substr(dot + 1, 3);
  kept = part.substr(0, std::min<size_t>(dot, 8)) + (extension.empty() ? "" : "." + extension);
  return DosResult::Success;
}

// The components of `name` as DOS keeps them (or as written, `asDos`
// false), or the DOS error of the first one that it refuses.
DosResult Components(const char* name, bool asDos, std::vector<std::string>& parts) {
  std::vector<std::string> written;
  std::string part;
  for (const char* c = name;; ++c) {
    if (*c == '\\' || *c == '/' || *c == '\0') {
      if (!part.empty()) written.push_back(part);
      part.clear();
      if (*c == '\0') break;
    } else {
      part += *c;
    }
  }
  parts = written;
  if (!asDos) return DosResult::Success;
  for (size_t i = 0; i < written.size(); ++i) {
    DosResult error = DosComponent(written[i], i + 1 == written.size(), parts[i]);
    if (Failed(error)) return error;
  }
  return DosResult::Success;
}

bool Exists(const std::string& path) {
  struct stat info;
  return CallFile([&] { return lstat(path.c_str(), &info); }) == 0;
}

// The entry of `directory` that matches `component` without regard to case.
bool MatchIgnoringCase(const std::string& directory, const std::string& component,
                       std::string& match) {
  DIR* listing = CallFile([&] { return opendir(directory.c_str()); });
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

DosResult CurrentDriveAndDirectory(CurrentDirectory& best) {
  best = CurrentDirectory{ImplicitDrive(), "/", {}};
  std::string cwd;
  if (!WorkingDirectory(cwd)) return DosResult::InvalidDrive;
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
  return DosResult::Success;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the walk of a name starts.
struct Start {
  std::string root;   // the root of the name's drive
  std::string path;   // where the walk begins
  const char* rest;   // the name after its drive
  bool mapped;        // a drive of KVSCAN_DRIVE_x, whose names follow DOS's rules
  // Where DOS's full name of each directory from the drive's root to the
  // walk's start ends, with its backslash: 3 for "C:\", 7 for "C:\DIR\".
  std::vector<size_t> dosEnds;
};

// DOS works on the full name of a file ("C:\DIR\FILE.EXT", components cut,
// "." and ".." taken out) in a buffer of this many characters.
constexpr size_t DosFullNameMax = 128;

// DOS's answer to a full name that does not fit: a directory on the way,
// with the backslash after it, beyond the limit is "path not found"; the
// last component beyond it is "file not found"; 0 when the name fits.
DosResult DosLengthError(const Start& start, const std::vector<std::string>& parts) {
  if (!start.mapped) return DosResult::Success;
  std::vector<size_t> ends = start.dosEnds;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      if (ends.size() > 1) ends.pop_back();
      continue;
    }
    size_t end = ends.back() + parts[i].size() + (last ? 0 : 1);
    if (end > DosFullNameMax) return last ? DosResult::FileNotFound : DosResult::PathNotFound;
    ends.push_back(end);
  }
  return DosResult::Success;
}

// Where the walk of `name` starts; DOS error 3 for a drive that does not
// exist. A name from a drive's root needs neither the current directory
// nor the current drive. The drive that stands for "/" takes Linux's names
// as they are (the current directory there is any Linux directory).
DosResult StartOf(const char* name, Start& start) {
  start.rest = name;
  char letter = 0;
  if (name[0] && name[1] == ':') {
    letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') return DosResult::PathNotFound;
    start.rest = name + 2;
    start.mapped = Mapping(letter) != nullptr;
    start.dosEnds = {3};
    if (IsSeparator(*start.rest)) {
      start.root = start.path = DriveRoot(letter);
      return start.root.empty() ? DosResult::PathNotFound : DosResult::Success;
    }
  }
  CurrentDirectory current;
  if (DosResult error = CurrentDriveAndDirectory(current); Failed(error)) return error;
  bool onCurrentDrive = !letter || letter == current.drive;
  start.mapped = Mapping(onCurrentDrive ? current.drive : letter) != nullptr;
  start.root = onCurrentDrive ? current.root : DriveRoot(letter);
  if (start.root.empty()) return DosResult::PathNotFound;
  bool fromRoot = IsSeparator(*start.rest) || !onCurrentDrive;
  start.path = start.root;
  if (!fromRoot && !WorkingDirectory(start.path)) return DosResult::InvalidDrive;
  start.dosEnds = {3};
  if (!fromRoot && !current.inside.empty()) {
    for (size_t at = current.inside.find('\\'); at != std::string::npos; at = current.inside.find('\\', at + 1))
      start.dosEnds.push_back(3 + at + 1);
    start.dosEnds.push_back(3 + current.inside.size() + 1);
  }
  return DosResult::Success;
}

}  // namespace

bool DosNameAsWritten(const char* name, std::string& path) {
  Start start;
  std::vector<std::string> parts;
  if (Failed(StartOf(name, start)) || Failed(Components(start.rest, start.mapped, parts)) ||
      Failed(DosLengthError(start, parts)))
    return false;
  path = start.path;
  for (const std::string& part : parts) {
    if (part == "." || part == "..") return false;
    path = Join(path, part);
  }
  return true;
}

namespace {

struct KnownName {
  std::string mapping;  // the drive's variable when the name was opened
  std::string path;
};

// Every name the program opens is one of a few per conference: a run keeps
// them all. A map that somehow grew past this is started afresh. A name is
// looked up as the program gives it, without a copy.
constexpr size_t KnownNamesKept = 4096;
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
std::unordered_map<std::string, KnownName, NameHash, std::equal_to<>> knownNames;
// The name found last, until the map changes: a conference's mails open
// one name again and again.
auto lastFound = knownNames.end();

// The drive's variable of a name from a mapped drive's root, or nullptr.
const char* RootNameMapping(const char* name) {
  if (!name[0] || name[1] != ':' || !IsSeparator(name[2])) return nullptr;
  char letter = static_cast<char>(name[0] & ~0x20);
  return letter >= 'A' && letter <= 'Z' ? Mapping(letter) : nullptr;
}

}  // namespace

const std::string* KnownDosName(const char* name) {
  const char* mapping = RootNameMapping(name);
  if (!mapping) return nullptr;
  if (lastFound == knownNames.end() || lastFound->first != name) lastFound = knownNames.find(std::string_view(name));
  if (lastFound == knownNames.end() || lastFound->second.mapping != mapping) return nullptr;
  return &lastFound->second.path;
}

void RememberDosName(const char* name, const std::string& path) {
  const char* mapping = RootNameMapping(name);
  if (!mapping) return;
  if (knownNames.size() >= KnownNamesKept) knownNames.clear();
  knownNames[name] = KnownName{mapping, path};
  lastFound = knownNames.end();
}

void ForgetDosName(const char* name) {
  knownNames.erase(name);
  lastFound = knownNames.end();
}

DosResult ResolveDosName(const char* name, std::string& path) {
  if (DosNameAsWritten(name, path) && Exists(path)) return DosResult::Success;
  Start start;
  if (DosResult error = StartOf(name, start); Failed(error)) return error;
  std::vector<std::string> parts;
  if (DosResult error = Components(start.rest, start.mapped, parts); Failed(error)) return error;
  if (DosResult error = DosLengthError(start, parts); Failed(error)) return error;
  path = start.path;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // Up one directory, never above the drive's root.
      if (path.size() <= start.root.size()) return DosResult::PathNotFound;
      size_t slash = path.find_last_of('/');
      path.erase(slash == 0 ? 1 : slash);
      continue;
    }
    std::string candidate = Join(path, part);
    std::string match;
    if (!Exists(candidate)) {
      if (MatchIgnoringCase(path, part, match)) candidate = Join(path, match);
      else if (i + 1 < parts.size()) return DosResult::PathNotFound;
    }
    path = candidate;
  }
  return DosResult::Success;
}

}  // namespace hosted
