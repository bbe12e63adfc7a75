// Shows the local key code of every key typed at the hosted platform's
// keyboard, each followed by a space, until Esc; the terminal scenario test
// types keys at a real terminal and reads the codes off the screen.
#include "platform/console.h"
#include "platform/hosted/dos/process_state.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_keyboard.h"
#include "support/screen_writes.h"

namespace {
void Show(const Text& text) {
  for (uint8_t i = 0; i < text.Length(); ++i) ConsoleWrite(text[i]);
}
}  // namespace

int main(int argc, char** argv, char** envp) {
  hosted::StartProcess(argc, argv, envp);
  DetectVideo();
  ConsoleOpen();
  Show("keys\r\n");
  for (uint8_t key = ReadLocalKey(); key != 27; key = ReadLocalKey()) Show(IntToDecimal(key) + " ");
  EndProgram(0);
}
