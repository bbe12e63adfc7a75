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
  Text line = "Unable to ";
  line.Append(failed.operation);
  line.Append(' ');
  AppendText(line, failed.file);
  line.Append(": ");
  AppendText(line, IoErrorText(result));
  WriteLocalLine("");
  WriteLocalLine(line);
  char text[Text::Capacity + 1];
  line.CopyTerminated(text, sizeof text);
  ReportEnd(text);
}
