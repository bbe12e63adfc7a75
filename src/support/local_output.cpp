// The program's ordinary local text output: standard output, for messages
// that only the local screen shows.
#include "support/local_output.h"

#include "platform/console.h"
#include "platform/process.h"

void WriteLocal(const Text& text) {
  for (uint8_t i = 0; i < text.Length(); ++i) StandardOutputWrite(text[i]);
}

void WriteLocalLine(const Text& text) {
  WriteLocal(text);
  WriteLocal("\r\n");
}

void ReportEndLine(const Text& line) { ReportEnd(line.text, line.Length()); }
