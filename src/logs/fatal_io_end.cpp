#include "logs/fatal_io_end.h"

#include "platform/process.h"
#include "share/io_errors.h"
#include "support/local_output.h"

namespace {
void AppendText(Text& line, const Text& more) {
  for (uint8_t i = 0; i < more.Length(); ++i) line.Append(more[i]);
}
}  // namespace

void ReportFatalIoEnd(DosResult result, const FileOperation& failed) {
  // On a line of its own: the screen may stand after a progress line.
  Text line = "\r\nUnable to ";
  line.Append(failed.operation);
  line.Append(' ');
  AppendText(line, failed.file);
  line.Append(": ");
  AppendText(line, IoErrorText(result));
  WriteLocalLine(line);
  constexpr uint8_t LineStart = 2;
  ReportEnd(&line[LineStart], static_cast<uint8_t>(line.Length() - LineStart));
}
