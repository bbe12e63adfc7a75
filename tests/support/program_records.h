// The program's run-wide records as a test starts them: every record back at
// its start through its owner's reset, and a way to set one up directly.
#pragma once

namespace testing_support {

// Every record's reset, as at the program's start. A FakePlatform calls it
// on construction, so that no test sees what an earlier one left.
void ResetProgramRecords();

// The program writes each record only through its owner; a test that needs
// a record in a given state (a door record, a message path) sets it here.
template <typename Record>
Record& Writable(const Record& record) {
  return const_cast<Record&>(record);
}

}  // namespace testing_support
