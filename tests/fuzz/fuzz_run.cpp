/*
 * Carries one fuzz input through the program code: its bytes become files or fields, the program
 * runs on a fresh platform, and its exit code comes back. ScratchDirectory makes the directory on
 * first use, enters it and points KVSCAN_DRIVE_F at it; running, writing and clearing go through
 * it. InputBytes reads from one advancing position, so the order of its calls decides which field
 * gets which byte.
 */
#include "fuzz_run.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "platform/dos_files.h"
#include "platform/hosted/dos/memory_arena.h"
#include "support/fake_platform.h"

namespace fuzzing {
namespace {

// DOS keeps handles 0 to 4 for the standard devices, so the sweep starts above them.
constexpr DosHandle FirstFileHandle = 5;
constexpr DosHandle LastFileHandle = 255;
constexpr uint32_t ArenaKilobytes = 400;

// At the process end: the scratch directory and what is left in it.
void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}

void CloseEveryFile() {
  // Every handle a run may have left open; the others refuse, which is fine.
  for (DosHandle handle = FirstFileHandle; handle <= LastFileHandle; ++handle)
    static_cast<void>(DosCloseFile(handle));
}

}  // namespace

std::optional<int> RunProgramCode(const std::function<void()>& body) {
  // Called for its effects: the drive and the current directory must be set before the body runs.
  ScratchDirectory();
  hosted::ResetDosMemory(ArenaKilobytes);
  std::optional<int> exitCode;
  {
    testing_support::FakePlatform platform;
    exitCode = testing_support::FakePlatform::RunUntilEnd(body);
  }
  CloseEveryFile();
  return exitCode;
}

// Never destroyed: the process end removes the directory after static
// destructors have run.
const std::string& ScratchDirectory() {
  static const std::string& directory = *new std::string([] {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/dev/shm/kvscan-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    if (chdir(pattern) != 0) throw std::runtime_error("chdir failed");
    setenv("KVSCAN_DRIVE_F", pattern, 1);
    atexit(RemoveScratchDirectory);
    return std::string(pattern);
  }());
  return directory;
}

void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchDirectory() + "/" + name;
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  // An empty input still leaves a file, of length zero.
  if (size) fwrite(data, 1, size, file);
  fclose(file);
}

void ClearScratchDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(ScratchDirectory()))
    std::filesystem::remove_all(entry.path());
}

uint8_t InputBytes::Byte() { return used < size ? data[used++] : 0; }

uint16_t InputBytes::Word() {
  // Read in its own statement because the operands of | have no fixed order; bytes 34 12 give
  // 0x1234.
  uint16_t low = Byte();
  return static_cast<uint16_t>(low | Byte() << 8);
}

uint32_t InputBytes::Long() {
  uint32_t low = Word();
  return low | static_cast<uint32_t>(Word()) << 16;
}

Text InputBytes::CountedText() {
  std::string characters = Bytes(Byte());
  Text text;
  text.Append(characters.data(), characters.size());
  return text;
}

std::string InputBytes::Bytes(size_t count) {
  size_t available = used < size ? size - used : 0;
  if (count > available) count = available;
  std::string part(reinterpret_cast<const char*>(data + used), count);
  used += count;
  return part;
}

std::string InputBytes::Part() {
  std::string part;
  while (used < size && data[used] != 0xFF) part.push_back(static_cast<char>(data[used++]));
  // Steps over the separator, so 41 FF 42 gives "A", then "B".
  if (used < size) ++used;
  return part;
}

}  // namespace fuzzing
