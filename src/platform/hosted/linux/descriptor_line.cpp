#include "platform/hosted/linux/descriptor_line.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "platform/hosted/linux/clock.h"

namespace hosted {
namespace {

constexpr size_t ReadBlock = 4096;
constexpr size_t WriteBlock = 4096;
constexpr size_t SafeWrite = 512;       // fits what poll promises a pipe or tty takes
constexpr size_t OutputLimit = 65536;   // beyond this the transmitter is busy
constexpr uint64_t PollPeriod = 1000;   // microseconds between reads of an idle line
constexpr int FinishMilliseconds = 3000;

uint64_t Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec / 1000);
}

speed_t TermiosSpeed(uint32_t speed) {
  static const struct {
    uint32_t rate;
    speed_t code;
  } speeds[] = {{50, B50},     {75, B75},     {110, B110},   {134, B134},     {150, B150},
                {200, B200},   {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},
                {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
                {57600, B57600}, {115200, B115200}};
  speed_t code = B50;
  for (const auto& entry : speeds)
    if (entry.rate <= speed) code = entry.code;
  return code;
}

}  // namespace

bool PrepareTty(int fd) {
  termios settings;
  if (tcgetattr(fd, &settings) != 0) return false;
  cfmakeraw(&settings);
  settings.c_cflag |= CLOCAL | CREAD;
  // The line must stay up when the device is closed at the end of a run
  // that hands the caller back; a hang-up drops DTR itself.
  settings.c_cflag &= ~HUPCL;
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

LineKind TtyKind(int fd) {
  int lines = 0;
  return ioctl(fd, TIOCMGET, &lines) == 0 ? LineKind::Tty : LineKind::Pty;
}

DescriptorLine::DescriptorLine(const DescriptorLineSetup& setup) : setup(setup) {
  if (setup.inherited && (setup.kind == LineKind::Tty || setup.kind == LineKind::Pty))
    settingsSaved = tcgetattr(setup.inFd, &savedSettings) == 0;
}

DescriptorLine::~DescriptorLine() { Disconnect(); }

// The platform call's clock reading, shared with the other devices: the
// line asks whether it is due three times in every call.
bool DescriptorLine::Due(uint64_t& last) {
  uint64_t now = CallMicroseconds();
  if (now - last < PollPeriod) return false;
  last = now;
  return true;
}

// Descriptors shared with the host keep their blocking mode, so every read
// and write is made only when poll says it cannot block.
static bool Ready(int fd, short events) {
  pollfd state{fd, events, 0};
  return poll(&state, 1, 0) > 0;
}

void DescriptorLine::Fill() {
  input.clear();
  inputTaken = 0;
  if (!Ready(setup.inFd, POLLIN)) return;
  input.resize(ReadBlock);
  ssize_t got = setup.kind == LineKind::Socket ? recv(setup.inFd, input.data(), ReadBlock, MSG_DONTWAIT)
                                               : read(setup.inFd, input.data(), ReadBlock);
  if (got > 0) {
    input.resize(static_cast<size_t>(got));
    return;
  }
  input.clear();
  // A pty whose far side has gone reads EIO; a socket or stream ends. What
  // was sent before still goes out.
  if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    if (setup.kind != LineKind::Tty) carrier = false;
  }
}

bool DescriptorLine::Receive(uint8_t& byte) {
  if (inputHeld) return false;
  if (inputTaken >= input.size()) {
    if (!carrier || !Due(lastRead)) return false;
    Fill();
    if (input.empty()) return false;
  }
  byte = input[inputTaken++];
  return true;
}

bool DescriptorLine::Busy() const { return output.size() >= OutputLimit; }

bool DescriptorLine::Backlogged() const { return output.size() >= OutputLimit / 2; }

pollfd DescriptorLine::WakeEvent(short events) const {
  int fd = events & POLLOUT ? setup.outFd : setup.inFd;
  return pollfd{carrier ? fd : -1, events, 0};
}

void DescriptorLine::Put(const uint8_t* bytes, size_t count) {
  if (!writable) return;  // nobody is there to hear it
  output.append(reinterpret_cast<const char*>(bytes), count);
  Flush(FlushMode::WhenDue);
}

bool DescriptorLine::Send(uint8_t byte) {
  if (Busy()) {
    WriteOut();
    if (Busy()) return false;
  }
  Put(&byte, 1);
  return true;
}

void DescriptorLine::WriteOut() {
  while (writable && !output.empty()) {
    ssize_t written;
    if (setup.kind == LineKind::Socket) {
      written = send(setup.outFd, output.data(), output.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    } else {
      if (!Ready(setup.outFd, POLLOUT)) return;
      written = write(setup.outFd, output.data(), output.size() < SafeWrite ? output.size() : SafeWrite);
    }
    if (written > 0) {
      output.erase(0, static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    carrier = writable = false;  // the far end has gone
    output.clear();
  }
}

void DescriptorLine::Flush(FlushMode mode) {
  if (output.empty() && mode != FlushMode::Finish) return;
  if (mode == FlushMode::WhenDue && output.size() < WriteBlock && !Due(lastWrite)) return;
  WriteOut();
  if (mode != FlushMode::Finish) return;
  uint64_t deadline = Now() + FinishMilliseconds * 1000u;
  while (writable && !output.empty() && Now() < deadline) {
    pollfd ready{setup.outFd, POLLOUT, 0};
    poll(&ready, 1, 50);
    WriteOut();
  }
  if (settingsSaved) tcsetattr(setup.inFd, TCSADRAIN, &savedSettings);
}

uint8_t DescriptorLine::ModemLines() {
  if (!carrier) return 0;
  if (!Due(lastSample)) return cachedLines;
  if (setup.kind == LineKind::Tty) {
    int lines = 0;
    if (ioctl(setup.inFd, TIOCMGET, &lines) == 0)
      cachedLines = static_cast<uint8_t>((lines & TIOCM_CTS ? LineCts : 0) | (lines & TIOCM_DSR ? LineDsr : 0) |
                                         (lines & TIOCM_RI ? LineRing : 0) | (lines & TIOCM_CD ? LineDcd : 0));
    return cachedLines;
  }
  // Other lines have no modem wires: up for as long as the far side is
  // there. Its leaving shows as readable input that ends.
  if (inputTaken >= input.size()) Fill();
  return carrier ? LinesUp : 0;
}

void DescriptorLine::SetControl(uint8_t dtrAndRts) {
  uint8_t before = control;
  control = dtrAndRts;
  // A line without modem lines holds the caller's bytes while the program
  // holds RTS low, as a modem with hardware flow control does: the
  // connection keeps them until the program has room again.
  inputHeld = setup.kind != LineKind::Tty && !(dtrAndRts & LineRts);
  if (setup.kind == LineKind::Tty) {
    int raise = (dtrAndRts & LineDtr ? TIOCM_DTR : 0) | (dtrAndRts & LineRts ? TIOCM_RTS : 0);
    int drop = (dtrAndRts & LineDtr ? 0 : TIOCM_DTR) | (dtrAndRts & LineRts ? 0 : TIOCM_RTS);
    if (raise) ioctl(setup.inFd, TIOCMBIS, &raise);
    if (drop) ioctl(setup.inFd, TIOCMBIC, &drop);
    return;
  }
  if ((before & LineDtr) && !(dtrAndRts & LineDtr)) HangUpLine();
}

void DescriptorLine::HangUpLine() {
  // Dropping DTR hangs up: what was sent goes out, then the connection ends,
  // for the host as well when the host handed the line over.
  Flush(FlushMode::Finish);
  if (setup.kind == LineKind::Socket) shutdown(setup.inFd, SHUT_RDWR);
  Disconnect();
}

void DescriptorLine::Disconnect() {
  if (setup.inFd < 0) return;
  carrier = writable = false;
  // Standard input and output, and an inherited line, stay open for the
  // host; only descriptors this line opened itself are closed.
  if (!setup.inherited) {
    close(setup.inFd);
    if (setup.outFd != setup.inFd) close(setup.outFd);
  }
  setup.inFd = -1;
  setup.outFd = -1;
}

void DescriptorLine::Configure(uint32_t speed, uint8_t lineControl) {
  if (setup.kind != LineKind::Tty && setup.kind != LineKind::Pty) return;
  termios settings;
  if (tcgetattr(setup.inFd, &settings) != 0) return;
  settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  static const tcflag_t sizes[4] = {CS5, CS6, CS7, CS8};
  settings.c_cflag |= sizes[lineControl & 0x03];
  if (lineControl & 0x04) settings.c_cflag |= CSTOPB;
  if (lineControl & 0x08) settings.c_cflag |= PARENB;
  if ((lineControl & 0x18) == 0x08) settings.c_cflag |= PARODD;  // odd
  if (lineControl & 0x20) settings.c_cflag |= CMSPAR | (lineControl & 0x10 ? 0 : PARODD);  // mark, space
  cfsetispeed(&settings, TermiosSpeed(speed));
  cfsetospeed(&settings, TermiosSpeed(speed));
  tcsetattr(setup.inFd, TCSANOW, &settings);
}

}  // namespace hosted
