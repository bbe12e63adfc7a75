// The "More" pause: WriteCounted counts line feeds and pauses once the page
// is full, after the text that filled it.
#include "terminal/pause.h"

#include "support/door_record.h"
#include "support/screen_writes.h"
#include "terminal/caller_line.h"
#include "terminal/key_input.h"
#include "terminal/output.h"

uint8_t LinesShown = 0;
uint8_t PageLength = 23;
bool NonStop = false;
bool StopRequested = false;

namespace {
constexpr const char* MorePrompt = "More: <S>top, <N>onStop, < ENTER > to continue? ";
constexpr uint8_t MorePromptLength = 48;
}  // namespace

void ResetPause() {
  StopRequested = false;
  NonStop = false;
  LinesShown = 0;
  PageLength = 23;
}

void WriteCounted(CommPort port, const Text& text) {
  WriteBoth(port, text);
  for (uint8_t i = 0; i < text.Length(); ++i)
    if (text[i] == '\n') ++LinesShown;
  if (LinesShown >= PageLength) PauseMore();
}

void PauseMore() {
  if (NonStop) return;
  CommPort port = CallerPort();
  FlushInput(port);
  WriteBoth(port, MorePrompt);
  char key = AskKey(port, "SN ", ' ');
  if (key == 'N') NonStop = true;
  if (key == 'S') StopRequested = true;
  WriteBoth(port, "\r" + RepeatChar(MorePromptLength, ' '));
  WriteBoth(port, "\r");
  LinesShown = 0;
}
