// A line on host descriptors: a socket, a serial device or pty, or a pair
// of streams. Input is read in blocks and output written in blocks, without
// ever blocking the program; the UART takes and gives one byte at a time.
#pragma once
#include <stdint.h>
#include <termios.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/hosted/linux/line_side.h"

namespace hosted {

enum class LineKind { Socket, Tty, Pty, Stream };

struct DescriptorLineSetup {
  int inFd;
  int outFd;
  LineKind kind;
  bool inherited;  // handed over by the host: the end leaves it to the host
};

class DescriptorLine final : public LineSide {
 public:
  explicit DescriptorLine(const DescriptorLineSetup& setup);
  ~DescriptorLine() override;
  bool Receive(uint8_t& byte) override;
  bool Send(uint8_t byte) override;
  uint8_t ModemLines() override;
  void SetControl(uint8_t dtrAndRts) override;
  void Configure(uint32_t speed, uint8_t lineControl) override;
  void Flush(FlushMode mode) override;
  bool Backlogged() const override;
  pollfd WakeEvent(short events) const override;

 private:
  bool Busy() const;
  void Put(const uint8_t* bytes, size_t count);
  bool Due(uint64_t& last);
  void Fill();
  void WriteOut();
  void HangUpLine();
  void Disconnect();

  DescriptorLineSetup setup;
  bool carrier = true;   // the far end is there: its input has not ended
  bool writable = true;  // output can still be handed over
  uint8_t control = 0;
  bool inputHeld = false;  // RTS low on a line without modem lines
  uint8_t cachedLines = LinesUp;
  uint64_t lastRead = 0;
  uint64_t lastWrite = 0;
  uint64_t lastSample = 0;
  std::vector<uint8_t> input;
  size_t inputTaken = 0;
  std::string output;
  // A tty handed over by the host gets its settings back at the end.
  bool settingsSaved = false;
  termios savedSettings{};
};

// Sets a serial device or pty to raw mode that keeps DTR on close (a tty
// handed over by the host is set up after its line is made, so that the
// line keeps the host's settings).
bool PrepareTty(int fd);
LineKind TtyKind(int fd);

}  // namespace hosted
