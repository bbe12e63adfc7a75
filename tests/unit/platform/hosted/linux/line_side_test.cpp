#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/linux/line_side.h"
#include "unit/serial/fake_line.h"

namespace {

using hosted::LineSide;

// Reads what the far end got within a short time.
std::string ReadAvailable(int fd) {
  std::string got;
  char buffer[256];
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, 50) > 0) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// Lets time pass as between two platform calls: a line reads the clock
// once in its platform call.
void PassTime(useconds_t microseconds) {
  usleep(microseconds);
  hosted::RestartCallClock();
}

std::string ReceiveAll(LineSide& line) {
  std::string got;
  for (int tries = 0; tries < 50; ++tries) {
    uint8_t byte;
    while (line.Receive(byte)) got += static_cast<char>(byte);
    PassTime(1000);
  }
  return got;
}

void SendText(LineSide& line, const std::string& text) {
  for (char c : text) ASSERT_TRUE(line.Send(static_cast<uint8_t>(c)));
  line.Flush(LineSide::FlushMode::Now);
}

// A connected pair: the far end and a line on the inherited near end.
struct SocketPair {
  SocketPair() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    farEnd = fds[0];
    nearEnd = fds[1];
  }
  ~SocketPair() {
    close(farEnd);
    close(nearEnd);
  }
  std::unique_ptr<LineSide> Line(const char* option = "") {
    return hosted::OpenLine("fd:" + std::to_string(nearEnd) + option);
  }
  int farEnd, nearEnd;
};

TEST(LineSideTest, SettingsThatNameNothingAttachNothing) {
  for (const char* setting : {"none", "tty:/nonexistent/ttyS9", "fd:999", "fd:x", "tcp:127.0.0.1:", "bogus"})
    EXPECT_EQ(hosted::OpenLine(setting), nullptr) << setting;
}

TEST(LineSideTest, SocketCarriesBytesBothWaysWithTheLinesUpUntilTheFarEndLeaves) {
  SocketPair pair;
  auto line = pair.Line();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ModemLines(), hosted::LinesUp);
  SendText(*line, "hello\xff");
  EXPECT_EQ(ReadAvailable(pair.farEnd), "hello\xff");
  ASSERT_EQ(write(pair.farEnd, "key", 3), 3);
  EXPECT_EQ(ReceiveAll(*line), "key");
  shutdown(pair.farEnd, SHUT_WR);
  PassTime(2000);
  EXPECT_EQ(line->ModemLines(), 0);
}

TEST(LineSideTest, DroppingDtrHangsUpASocketAndKeepingItLeavesTheConnection) {
  SocketPair pair;
  {
    auto line = pair.Line();
    line->SetControl(hosted::LineDtr | hosted::LineRts);
    SendText(*line, "kept");
  }  // the end of a run that leaves the line up
  EXPECT_EQ(ReadAvailable(pair.farEnd), "kept");
  ASSERT_EQ(write(pair.nearEnd, "host", 4), 4);  // the host's descriptor still works
  EXPECT_EQ(ReadAvailable(pair.farEnd), "host");

  auto line = pair.Line();
  line->SetControl(hosted::LineDtr | hosted::LineRts);
  SendText(*line, "bye");
  line->SetControl(0);
  EXPECT_EQ(ReadAvailable(pair.farEnd), "bye");
  char c;
  EXPECT_EQ(read(pair.farEnd, &c, 1), 0);  // the connection ended
  EXPECT_EQ(line->ModemLines(), 0);
}

TEST(LineSideTest, TelnetOffersItsOptionsDoublesIacAndHidesNegotiation) {
  SocketPair pair;
  auto line = pair.Line(",telnet");
  ASSERT_NE(line, nullptr);
  std::string offer = ReadAvailable(pair.farEnd);
  const std::string willBinary("\xff\xfb\x00", 3), doBinary("\xff\xfd\x00", 3), willEcho("\xff\xfb\x01", 3),
      willSga("\xff\xfb\x03", 3);
  for (const std::string& option : {willBinary, doBinary, willEcho, willSga})
    EXPECT_NE(offer.find(option), std::string::npos);
  SendText(*line, "a\xff" "b");
  EXPECT_EQ(ReadAvailable(pair.farEnd), "a\xff\xff" "b");
  // The far end asks for terminal type (refused), agrees to binary, types
  // two Returns in the two telnet forms and a doubled IAC.
  const std::string input = std::string("\xff\xfd\x18\xff\xfd\x00x\r\0y\r\nz\xff\xff", 15);
  ASSERT_EQ(write(pair.farEnd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  EXPECT_EQ(ReceiveAll(*line), "x\ry\rz\xff");
  line->Flush(LineSide::FlushMode::Now);
  EXPECT_NE(ReadAvailable(pair.farEnd).find("\xff\xfc\x18"), std::string::npos);  // WONT terminal type
}

// A far end that has stopped reading: keys and XOFF still come through, a
// request for an answer is dropped and holds the far end until the line
// takes output again, and the held input then follows in order.
TEST(LineSideTest, TelnetHoldsAFarEndThatNegotiatesWithoutReading) {
  serial_testing::FakeLineState far;
  auto line = hosted::TelnetOver(std::make_unique<serial_testing::FakeLine>(far));
  far.fromUart.clear();
  far.accepting = false;
  const std::string input = std::string("k\x13\xff\xfd\x18" "after", 10);  // DO terminal type
  far.toUart.assign(input.begin(), input.end());
  EXPECT_EQ(ReceiveAll(*line), "k\x13");
  EXPECT_EQ(far.toUart.size(), 5u);  // held after the request
  EXPECT_EQ(line->WakeEvent(POLLIN).events, POLLOUT);
  far.accepting = true;
  EXPECT_EQ(ReceiveAll(*line), "after");
  EXPECT_EQ(far.fromUart, "");  // the request went unanswered
  EXPECT_EQ(line->WakeEvent(POLLIN).events, POLLIN);
}

// The door offers no compression: a caller's compression start is a
// subnegotiation like any other, and what follows it is read as it came,
// never inflated.
TEST(LineSideTest, TelnetTakesNoCompressionItDidNotOffer) {
  const std::string start("\xff\xfa\x56\xff\xf0", 5);
  const std::string deflatedA("x\x9cs\x04\x00\x00" "B\x00" "B", 9);  // "A" compressed
  const struct {
    const char* name;
    std::string input;
    std::string keys;
  } cases[] = {
      {"keys after the start", start + "keys", "keys"},
      {"a body in the start", std::string("\xff\xfa\x56" "A\xff\xff" "A\xff\xf0" "k", 10), "k"},
      {"compressed bytes stay bytes", start + deflatedA, deflatedA},
      {"a command ends the start", std::string("\xff\xfa\x56" "AA\xff\xfd\x18" "k", 9), "k"},
      {"other options go on", std::string("\xff\xfa\x18\x00\xff\xf0" "\xff\xfb\xff" "k", 10), "k"},
  };
  for (const auto& c : cases) {
    serial_testing::FakeLineState far;
    auto line = hosted::TelnetOver(std::make_unique<serial_testing::FakeLine>(far));
    far.toUart.assign(c.input.begin(), c.input.end());
    EXPECT_EQ(ReceiveAll(*line), c.keys) << c.name;
  }
}

// A loopback address with a port nobody uses, found by binding port 0.
sockaddr_in FreeLoopbackAddress() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return address;
}

TEST(LineSideTest, ListenTakesTheFirstCaller) {
  sockaddr_in address = FreeLoopbackAddress();
  int port = ntohs(address.sin_port);
  int caller = -1;
  std::thread dial([&] {
    for (int tries = 0; tries < 200 && caller < 0; ++tries) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        caller = fd;
      } else {
        close(fd);
        usleep(5000);
      }
    }
  });
  auto line = hosted::OpenLine("listen:" + std::to_string(port));
  dial.join();
  ASSERT_NE(line, nullptr);
  ASSERT_GE(caller, 0);
  SendText(*line, "welcome");
  EXPECT_EQ(ReadAvailable(caller), "welcome");
  close(caller);
}

TEST(LineSideTest, TcpDialsOutToTheHostAndPort) {
  sockaddr_in address = FreeLoopbackAddress();
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  auto line = hosted::OpenLine("tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  ASSERT_NE(line, nullptr);
  int far = accept(listener, nullptr, nullptr);
  close(listener);
  EXPECT_EQ(line->ModemLines(), hosted::LinesUp);
  SendText(*line, "dialled");
  EXPECT_EQ(ReadAvailable(far), "dialled");
  close(far);
}

TEST(LineSideTest, PtyCountsAsUpWhileItsFarSideIsOpen) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  auto line = hosted::OpenLine(std::string("tty:") + ptsname(master));
  ASSERT_NE(line, nullptr);
  line->Configure(9600, 0x07);  // 8 data bits, 2 stop bits (a pty keeps no parity)
  termios settings;
  ASSERT_EQ(tcgetattr(master, &settings), 0);
  EXPECT_EQ(settings.c_cflag & HUPCL, 0u);  // closing it leaves the line up
  EXPECT_EQ(settings.c_cflag & (CSIZE | CSTOPB), static_cast<tcflag_t>(CS8 | CSTOPB));
  EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
  line->SetControl(hosted::LineDtr | hosted::LineRts);  // a pty has no modem lines: no effect
  EXPECT_EQ(line->ModemLines(), hosted::LinesUp);
  SendText(*line, "raw\n");
  EXPECT_EQ(ReadAvailable(master), "raw\n");  // no output processing
  ASSERT_EQ(write(master, "k", 1), 1);
  EXPECT_EQ(ReceiveAll(*line), "k");
  close(master);
  PassTime(2000);
  EXPECT_EQ(line->ModemLines(), 0);
}

TEST(LineSideTest, InheritedTtyIsRawWhileInUseAndGetsTheHostsSettingsBack) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int host = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(host, 0);
  termios before;
  ASSERT_EQ(tcgetattr(host, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);
  auto line = hosted::OpenLine("fd:" + std::to_string(host));
  ASSERT_NE(line, nullptr);
  termios during;
  tcgetattr(host, &during);
  EXPECT_FALSE(during.c_lflag & ICANON);
  line->Flush(LineSide::FlushMode::Finish);  // the end of the run
  termios after;
  tcgetattr(host, &after);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  line.reset();
  EXPECT_EQ(write(host, "", 0), 0);  // the host's descriptor is still open
  close(host);
  close(master);
}

}  // namespace
