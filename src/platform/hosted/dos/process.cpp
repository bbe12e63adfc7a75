/*
 * Keeps the run's environment and command tail in one shared state and ends the process through a
 * fixed sequence. StartProcess must fill that state before EnvironmentEntry and CommandTail copy
 * from it. ProcessEnd runs the registered end steps, then any end handler, then exits with the
 * program's code.
 */
#include "platform/process.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {
ProcessState state;
[[noreturn]] void ExitProcess(uint8_t code) { _exit(code); }
void (*endHandler)(uint8_t) = nullptr;
}  // namespace

ProcessState& Process() { return state; }

void StartProcess(int argc, char** argv, char** envp) {
  state.environment.clear();
  state.ending = false;
  for (char** entry = envp; entry && *entry; ++entry) state.environment.push_back(*entry);
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    tail += ' ';
    tail += argv[i];
  }
  // The cut keeps the length within CommandTail's one-byte result; arguments "a" and "bc" give " a
  // bc", length 5.
  state.commandTail = tail.substr(0, 127);
}

void SetEndHandler(void (*handler)(uint8_t exitCode)) { endHandler = handler; }

void AddEndStep(void (*step)()) { state.endSteps.push_back(step); }

}  // namespace hosted

bool EnvironmentEntry(uint16_t index, char* buffer, uint16_t capacity, uint16_t& length) {
  hosted::PlatformCall();
  const auto& environment = hosted::Process().environment;
  if (index >= environment.size()) return false;
  const std::string& entry = environment[index];
  // An entry longer than `capacity` is cut and no NUL is added: "A=12" with capacity 3 gives
  // "A=1".
  length = static_cast<uint16_t>(entry.size() < capacity ? entry.size() : capacity);
  memcpy(buffer, entry.data(), length);
  return true;
}

uint8_t CommandTail(char* buffer) {
  hosted::PlatformCall();
  const std::string& tail = hosted::Process().commandTail;
  memcpy(buffer, tail.data(), tail.size());
  return static_cast<uint8_t>(tail.size());
}

void EndOnEmptyStack(void (*end)()) {
  end();
  abort();  // `end` returned, which it never does
}

void ProcessEnd(uint8_t exitCode) {
  // The platform's own end steps (the last screen, the screen dump, the
  // line sides) run after the program's exit chain.
  hosted::Process().ending = true;
  // The steps run newest first. A step must not call AddEndStep, because growing the vector
  // invalidates these iterators.
  for (auto step = hosted::Process().endSteps.rbegin(); step != hosted::Process().endSteps.rend();
       ++step)
    (*step)();
  if (hosted::endHandler) hosted::endHandler(exitCode);
  hosted::ExitProcess(exitCode);
}
