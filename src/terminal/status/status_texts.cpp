/*
 * Holds both status texts in one record; each setting, clearing included, raises Revision, which
 * tells the drawing code to redraw.
 */
#include "terminal/status/status_texts.h"

namespace {
StatusTextsRecord Texts;
}  // namespace

const StatusTextsRecord& StatusTexts = Texts;

void SetStatusTexts(const Text& caller, const Text& title) {
  Texts.StatusCallerText = caller;
  Texts.StatusTitleText = title;
  ++Texts.Revision;
}

void ClearStatusTexts() { SetStatusTexts(Text(), Text()); }
