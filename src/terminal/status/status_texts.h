// The texts of the status rows: the caller and the title.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// Written only here; empty until the run sets them.
struct StatusTextsRecord {
  CountedString<80> StatusCallerText;
  CountedString<80> StatusTitleText;
  uint16_t Revision;  // changes with every setting, so rows drawn from older texts are known
};
extern const StatusTextsRecord& StatusTexts;

void SetStatusTexts(const Text& caller, const Text& title);
// The terminal's start-up step empties them.
void ClearStatusTexts();
