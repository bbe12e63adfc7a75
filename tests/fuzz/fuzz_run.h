// What every fuzz target shares: the program code runs in-process on the
// hosted platform, once per input, with the virtual clock (retries and
// waits cost no real time) and the process end caught, so that an ending
// run hands control back to the fuzzer instead of ending it.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <optional>
#include <string>

#include "support/counted_string.h"

namespace fuzzing {

// Runs `body` on a fresh platform: blank screen, no keys, empty exit chain,
// a fresh DOS memory arena. Afterwards every DOS file handle that the run
// left open is closed. The exit code when the run ended the program.
std::optional<int> RunProgramCode(const std::function<void()>& body);

// The scratch directory of this fuzzing process, made once; it is the
// current directory while the target runs.
const std::string& ScratchDirectory();
// The scratch directory is drive F: of the program.
// Writes `size` bytes to a file below the scratch directory.
void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);
// Removes every file of the scratch directory (inputs, logs).
void ClearScratchDirectory();

// Takes the fuzz input apart, a field at a time; past its end every read
// gives zeros or nothing.
class InputBytes {
 public:
  InputBytes(const uint8_t* data, size_t size) : data(data), size(size) {}
  bool Empty() const { return used >= size; }
  uint8_t Byte();
  uint16_t Word();
  uint32_t Long();
  // A text of a length byte and that many characters.
  Text CountedText();
  // The next `count` bytes, or fewer at the end.
  std::string Bytes(size_t count);
  // Everything up to the next 0xFF separator (or the end).
  std::string Part();

 private:
  const uint8_t* data;
  size_t size;
  size_t used = 0;
};

}  // namespace fuzzing
