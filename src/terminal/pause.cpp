// The "More" pause: WriteCounted counts line feeds and pauses once the page
// is full, after the text that filled it.
#include "terminal/pause.h"

#include "support/door_record.h"
#include "support/screen_writes.h"
#include "terminal/keys/key_input.h"
#include "terminal/writer.h"

namespace {
constexpr const char* MorePrompt = "More: <S>top, <N>onStop, < ENTER > to continue? ";
// Must match the length of MorePrompt, as this many blanks wipe it.
constexpr uint8_t MorePromptLength = 48;
constexpr PauseRecord StartOfRun = {0, 23, false, false};
PauseRecord State = StartOfRun;
}  // namespace

const PauseRecord& PauseState = State;

void ResetPause() { State = StartOfRun; }

void SetLinesShown(uint8_t lines) { State.LinesShown = lines; }

void WriteCounted(CommPort port, const Text& text) {
  WriteBoth(port, text);
  for (uint8_t i = 0; i < text.Length(); ++i)
    if (text[i] == '\n') ++State.LinesShown;
  // Tested once per text, so one text with many line feeds can overrun the page before the pause.
  if (State.LinesShown >= State.PageLength) PauseMore();
}

void PauseMore() {
  if (State.NonStop) return;
  CommPort port = CallerPort();
  // Keys typed ahead must not answer the prompt.
  FlushInput(port);
  WriteBoth(port, MorePrompt);
  char key = AskKey(port, "SN ", ' ');
  if (key == 'N') State.NonStop = true;
  // Only records the wish; output goes on unless the code that writes looks at it.
  if (key == 'S') State.StopRequested = true;
  WriteBoth(port, "\r" + RepeatChar(MorePromptLength, ' '));
  // Back to the first column, so the next text starts where the prompt stood.
  WriteBoth(port, "\r");
  State.LinesShown = 0;
}
