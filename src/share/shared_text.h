// Text files that other nodes also use: read with deny-none sharing,
// appended after the last text (over a final Ctrl-Z), each character handed
// to DOS at once so nothing is held back (the Linux platform gathers an
// appended entry and writes it at the close: DosAppendingText).
#pragma once
#include <stdint.h>

#include "platform/dos_files.h"
#include "platform/dos_result.h"
#include "support/counted_string.h"

enum class TextMode : uint8_t { Closed, Input, Output };

struct SharedText {
  DosHandle handle = 0xFFFF;
  TextMode mode = TextMode::Closed;
  Text name;
  char buffer[1] = {};
  uint16_t bufferPosition = 0;
  uint16_t bufferEnd = 0;
  uint32_t charactersRead = 0;  // since the open
  // The last AppendText failed at the open of a file that exists (where
  // another node's hold stops it), not at the create of a missing one.
  bool existingRefused = false;
};

void AssignShared(SharedText& file, const Text& name);

DosResult OpenTextForReading(SharedText& file);
DosResult CreateText(SharedText& file);
DosResult AppendText(SharedText& file);

// Reads one line (the rest beyond 255 characters is skipped); an empty line
// at the end of the file. A read error is a fatal I/O error.
Text ReadTextLine(SharedText& file);
bool TextAtEnd(SharedText& file);

// A refused write or close is a fatal I/O error.
void WriteText(SharedText& file, const Text& text);
void WriteTextLine(SharedText& file, const Text& text);  // text, then CR LF
void CloseText(SharedText& file);

// Leaves the handle at the first Ctrl-Z of the file's last 128-byte block,
// or at the end of the file; the file's size.
uint32_t FindTextEnd(const SharedText& file);
