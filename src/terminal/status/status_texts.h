// The texts of the status rows: the caller and the title.
#pragma once

#include "support/counted_string.h"

// Written only here; empty until the run sets them.
struct StatusTextsRecord {
  CountedString<80> StatusCallerText;
  CountedString<80> StatusTitleText;
};
extern const StatusTextsRecord& StatusTexts;

void SetStatusTexts(const Text& caller, const Text& title);
// The terminal's start-up step empties them.
void ClearStatusTexts();
