// Shared text files: a text device over DOS handles with a one-character
// transfer buffer, so every character goes to or comes from DOS at once.
#include "share/shared_text.h"

#include "platform/dos_system.h"
#include "share/open_mode.h"
#include "support/exit_chain.h"

namespace {

constexpr DosHandle NoHandle = 0xFFFF;
constexpr char CtrlZ = 26;
constexpr uint16_t TextBlockSize = 128;
constexpr uint32_t TextReadLimit = 65536;

uint32_t MoveTo(const SharedText& file, DosSeekOrigin origin, int32_t distance) {
  uint32_t position = 0;
  EndIfIoFailed(DosMoveFilePointer(file.handle, origin, distance, position), "seek in", file.name);
  return position;
}

// Opens the existing file with the open mode of access kind `kind`.
DosResult OpenExisting(SharedText& file, ShareKind kind) {
  SetShareMode(kind);
  char name[Text::Capacity + 1];
  file.name.CopyTerminated(name, sizeof name);
  return DosOpenFile(name, OpenMode(), file.handle);
}

// Creates the file, or with `onlyNew` only when none of its name exists.
DosResult CreateHandle(SharedText& file, bool onlyNew) {
  char name[Text::Capacity + 1];
  file.name.CopyTerminated(name, sizeof name);
  return onlyNew ? DosCreateNewFile(name, file.handle) : DosCreateFile(name, file.handle);
}

// Ends an open: the buffer emptied, the mode set when a handle was
// obtained.
DosResult Opened(SharedText& file, DosResult result, TextMode mode) {
  file.bufferPosition = file.bufferEnd = 0;
  file.charactersRead = 0;
  if (Failed(result)) file.handle = NoHandle;
  file.mode = Failed(result) ? TextMode::Closed : mode;
  return result;
}

// The next character waits in the buffer unless the file has ended. A text
// is read as far as its first TextReadLimit characters: past them
// it has ended. The lines that the door reads (the door file's 32, a
// command file's switches) lie far within them, and a file of any size,
// one without line ends too, is read in a moment.
void FillBuffer(SharedText& file) {
  if (file.bufferPosition < file.bufferEnd) return;
  file.bufferPosition = file.bufferEnd = 0;
  if (file.charactersRead >= TextReadLimit) return;
  EndIfIoFailed(DosReadFile(file.handle, file.buffer, 1, file.bufferEnd), "read", file.name);
  file.charactersRead += file.bufferEnd;
}

void WriteCharacter(SharedText& file, char c) {
  file.buffer[0] = c;
  uint16_t done = 0;
  EndIfIoFailed(DosWriteFile(file.handle, file.buffer, 1, done), "write", file.name);
  if (done != 1) FatalIoError(DosResult::DiskWriteError, "write", file.name);
}

// The drive a name lies on, for DOS's drive numbers: 1 for A:, 0 for the
// current drive.
uint8_t DriveOf(const Text& name) {
  if (name.Length() < 2 || name[1] != ':') return 0;
  return static_cast<uint8_t>((name[0] | 0x20) - 'a' + 1);
}

}  // namespace

void AssignShared(SharedText& file, const Text& name) {
  file.handle = NoHandle;
  file.mode = TextMode::Closed;
  file.name = name;
  file.bufferPosition = file.bufferEnd = 0;
  file.existingRefused = false;
}

DosResult OpenTextForReading(SharedText& file) {
  return Opened(file, OpenExisting(file, ShareKind::ReadDenyNone), TextMode::Input);
}

DosResult CreateText(SharedText& file) { return Opened(file, CreateHandle(file, false), TextMode::Output); }

// Only a missing file is created, and never over one that another node
// created meanwhile (or holds): that would cut everything it wrote.
DosResult AppendText(SharedText& file) {
  DosResult result = OpenExisting(file, ShareKind::ReadWrite);
  file.existingRefused = Failed(result) && result != DosResult::FileNotFound;
  if (result == DosResult::FileNotFound) {
    result = CreateHandle(file, true);
    file.existingRefused = result == DosResult::FileExists;
    if (result == DosResult::FileExists) result = OpenExisting(file, ShareKind::ReadWrite);
  }
  if (!Failed(result)) DosAppendingText(file.handle, FindTextEnd(file));
  return Opened(file, result, TextMode::Output);
}

// A Ctrl-Z ends the text, as it does for every DOS text file.
bool TextAtEnd(SharedText& file) {
  FillBuffer(file);
  return file.bufferEnd == 0 || file.buffer[0] == CtrlZ;
}

Text ReadTextLine(SharedText& file) {
  Text line;
  while (!TextAtEnd(file)) {
    char c = file.buffer[file.bufferPosition++];
    if (c == '\n') break;
    if (c == '\r') {
      if (!TextAtEnd(file) && file.buffer[0] == '\n') ++file.bufferPosition;
      break;
    }
    line.Append(c);
  }
  return line;
}

void WriteText(SharedText& file, const Text& text) {
  for (uint8_t i = 0; i < text.Length(); ++i) WriteCharacter(file, text[i]);
}

// A line goes whole or not at all: DOS takes part of a write on a full
// disk, so the room the line needs is asked for before its first character.
// (A disk without that much free space is full for a line, even where the
// file's last cluster would have held it.)
void WriteTextLine(SharedText& file, const Text& text) {
  uint32_t room = 0;
  if (!Failed(DosFreeSpace(DriveOf(file.name), room)) && room < static_cast<uint32_t>(text.Length()) + 2)
    FatalIoError(DosResult::DiskWriteError, "write", file.name);
  WriteText(file, text);
  WriteText(file, "\r\n");
}

void CloseText(SharedText& file) {
  if (file.mode == TextMode::Closed) return;
  DosHandle handle = file.handle;
  AssignShared(file, file.name);
  EndIfIoFailed(DosCloseFile(handle), "close", file.name);
}

uint32_t FindTextEnd(const SharedText& file) {
  uint32_t size = MoveTo(file, SeekFromEnd, 0);
  if (size == 0) return size;
  // The block that holds the last byte, at any file size.
  uint32_t position = (size - 1) & ~static_cast<uint32_t>(TextBlockSize - 1);
  MoveTo(file, SeekFromStart, static_cast<int32_t>(position));
  char block[TextBlockSize];
  uint16_t count = 0;
  EndIfIoFailed(DosReadFile(file.handle, block, TextBlockSize, count), "read", file.name);
  for (uint16_t i = 0; i < count && block[i] != CtrlZ; ++i) ++position;
  MoveTo(file, SeekFromStart, static_cast<int32_t>(position));
  return size;
}
