// The result of a DOS call, and of the program's file and memory operations
// built on them: Success, or the code of the failure. DOS gives codes 1 to
// 89; the program's own results, numbered as its reports number them, lie
// above. A code with no name here (another DOS error) still travels in it.
// Every call that can fail returns one, and the compiler makes the caller
// use it (nodiscard); a caller that has no use for it says why it drops it.
#pragma once
#include <stdint.h>

enum class [[nodiscard]] DosResult : uint16_t {
  Success = 0,
  InvalidFunction = 1,
  FileNotFound = 2,
  PathNotFound = 3,
  TooManyOpenFiles = 4,
  // Also a sharing or lock conflict with another node.
  AccessDenied = 5,
  InvalidHandle = 6,
  MemoryBlocksDestroyed = 7,
  InsufficientMemory = 8,
  InvalidBlockAddress = 9,
  InvalidAccessCode = 12,
  InvalidDrive = 15,
  // A device that takes no more output.
  WriteFault = 29,
  // A device whose input failed.
  ReadFault = 30,
  GeneralFailure = 31,
  DiskFull = 39,
  FileExists = 80,
  // A record read that found fewer bytes than a record.
  ReadPastEnd = 100,
  // A write that DOS took only in part (a full disk).
  DiskWriteError = 101,
  // What some networks give for another node's lock.
  HardwareFailure = 162,
  NetworkLock = 163,
  // A failure that is no DOS error (a buffer refused, a record that is not
  // the caller's); its report reads "File disappeared".
  NotDosError = 255,
};

constexpr bool Failed(DosResult result) { return result != DosResult::Success; }
constexpr uint16_t CodeOf(DosResult result) { return static_cast<uint16_t>(result); }
