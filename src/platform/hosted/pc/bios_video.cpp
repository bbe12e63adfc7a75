// The video BIOS (a colour VGA in text mode 3 unless a test chose another
// adapter) and text memory at B800h (and, as the same screen, B000h).
#include "platform/bios_video.h"

#include "platform/hosted/pc/local_screen.h"
#include "platform/hosted/pc/machine.h"
#include "platform/hosted/pc/video_adapter.h"

namespace hosted {
VideoAdapter& Adapter() {
  static VideoAdapter adapter = ColourVga;
  return adapter;
}
}  // namespace hosted

namespace {

constexpr uint16_t ScreenBytes = hosted::ScreenColumns * hosted::ScreenRows * 2;

// The cell at segment:offset, false outside the visible screen.
bool CellAt(uint16_t segment, uint16_t offset, int& column, int& row) {
  if ((segment != 0xB800 && segment != 0xB000) || offset % 2 != 0 || offset >= ScreenBytes) return false;
  column = (offset / 2) % hosted::ScreenColumns;
  row = (offset / 2) / hosted::ScreenColumns;
  return true;
}

}  // namespace

uint8_t BiosVideoMode() {
  hosted::PlatformCall();
  hosted::LocalScreen();  // the first thing a run asks: the screen starts here
  return hosted::Adapter().mode;
}

uint8_t BiosVideoStateQuery() {
  hosted::PlatformCall();
  return hosted::Adapter().stateQuery;
}

uint8_t BiosVideoAlternateSelect() {
  hosted::PlatformCall();
  return hosted::Adapter().alternateSelect;
}

uint16_t BiosVideoEgaInformation() {
  hosted::PlatformCall();
  return hosted::Adapter().egaInformation;
}

void VideoWriteCell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute) {
  hosted::PlatformCall();
  int column, row;
  if (CellAt(segment, offset, column, row)) hosted::WriteScreenCell(column, row, hosted::ScreenCell{character, attribute});
}

uint16_t VideoReadCell(uint16_t segment, uint16_t offset) {
  hosted::PlatformCall();
  int column, row;
  if (!CellAt(segment, offset, column, row)) return 0;
  hosted::ScreenCell cell = hosted::LocalScreen().cells[row][column];
  return static_cast<uint16_t>(cell.character | cell.attribute << 8);
}
