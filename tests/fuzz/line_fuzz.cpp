// The caller's line under any traffic: bytes of every value (telnet
// commands and options, IAC runs cut anywhere, XON and XOFF), carrier and
// handshake lines that come and go, a far end that stops taking output,
// subnegotiations short and around the length of the telnet library's
// buffer, compression starts the door never offered followed by deflated
// traffic, with the driver reading, writing, flushing and testing the
// carrier all the while, raw or through telnet, with any flow control.
// What the program receives is always made of bytes that were sent, in
// their order, nothing sent deflated is ever inflated into keys, and the
// rings never hold more than their size.
#include <zlib.h>

#include <memory>
#include <string>

#include "../unit/serial/fake_line.h"
#include "fuzz_run.h"
#include "platform/hosted/pc/io_ports.h"
#include "serial/flow_control.h"
#include "serial/port_io.h"
#include "serial/port_open.h"
#include "serial/port_records.h"  // the rings' indices, checked after every step
#include "terminal/writer.h"

namespace {

constexpr CommPort Port = 1;

struct Traffic {
  bool telnet;
  bool longBodySent = false;
  std::string deflatedRun;  // a run of one byte that was only ever sent deflated
  serial_testing::FakeLineState far;
  std::string sent;
  std::string received;
};

uint16_t Held(uint16_t head, uint16_t tail, uint16_t size) {
  return head >= tail ? head - tail : size - tail + head;
}

void CheckRings() {
  const PortRecord& r = Ports[Port];
  if (r.RxSize && (r.RxHead >= r.RxSize || r.RxTail >= r.RxSize || Held(r.RxHead, r.RxTail, r.RxSize) >= r.RxSize))
    __builtin_trap();
  if (r.TxSize && (r.TxHead >= r.TxSize || r.TxTail >= r.TxSize || ComTxCount(Port) >= r.TxSize))
    __builtin_trap();
}

// Is `part` made of characters of `whole`, in order?
bool InOrderWithin(const std::string& part, const std::string& whole) {
  size_t at = 0;
  for (char c : part) {
    at = whole.find(c, at);
    if (at == std::string::npos) return false;
    ++at;
  }
  return true;
}

void Send(Traffic& traffic, const std::string& bytes) {
  traffic.sent += bytes;
  traffic.far.toUart.insert(traffic.far.toUart.end(), bytes.begin(), bytes.end());
  hosted::PlatformCall();
}

// IAC SB, an option, a body of one byte value (an IAC doubled), IAC SE:
// short, or once per input through telnet around the library's buffer of
// 16,384 bytes (on a raw line only more data; more than one would cost
// most of the run).
void SendSubnegotiation(fuzzing::InputBytes& input, Traffic& traffic, uint8_t argument) {
  uint8_t option = input.Byte();
  char filler = static_cast<char>(input.Byte());
  bool around = traffic.telnet && !traffic.longBodySent && argument == 0xFF;
  traffic.longBodySent |= around;
  std::string body(around ? 16376u + option % 16u : argument, filler);
  if (filler == '\xff') body += body;
  Send(traffic, std::string("\xff\xfa", 2) + static_cast<char>(option) + body + "\xff\xf0");
}

// A compression start (IAC SB COMPRESS2 IAC SE), then a subnegotiation
// with a long body of one byte value, and keys, all deflated: what a caller
// would send after switching compression on unasked.
void SendCompressionStart(fuzzing::InputBytes& input, Traffic& traffic, uint8_t argument) {
  char filler = static_cast<char>(input.Byte());
  std::string plain = std::string("\xff\xfa", 2) + static_cast<char>(argument) + std::string(600, filler) +
                      "\xff\xf0" + std::string(64, filler);
  std::string deflated(compressBound(plain.size()), '\0');
  uLongf size = deflated.size();
  compress(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
           plain.size());
  deflated.resize(size);
  Send(traffic, std::string("\xff\xfa\x56\xff\xf0", 5) + deflated);
  traffic.deflatedRun = std::string(32, filler);
}

void RunOperation(fuzzing::InputBytes& input, Traffic& traffic) {
  uint8_t operation = input.Byte();
  uint8_t argument = input.Byte();
  switch (operation % 8) {
    case 0: Send(traffic, input.Bytes(argument % 64)); break;
    case 1: traffic.far.lines = argument & 0xF0; break;
    case 2: traffic.far.accepting = argument & 1; break;
    case 3: {
      char c;
      for (uint8_t i = 0; i < argument && ComGetChar(Port, c); ++i) traffic.received += c;
      break;
    }
    case 4: static_cast<void>(ComPutChar(Port, static_cast<char>(argument))); break;  // a full ring drops it
    case 5: ComFlushInput(Port); break;
    case 6: SendCompressionStart(input, traffic, argument); break;
    case 7: SendSubnegotiation(input, traffic, argument); break;
    default: CarrierCheck(Port); break;
  }
  CheckRings();
}

PortSettings FlowControl(uint8_t flags) {
  PortSettings settings;
  settings.xonXoffOut = flags & 0x01;
  settings.xonXoffIn = flags & 0x02;
  settings.rtsIn = flags & 0x04;
  settings.dtrIn = flags & 0x08;
  settings.ctsOut = flags & 0x10;
  settings.dcdOut = flags & 0x20;
  settings.keepXonXoff = flags & 0x40;
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::InputBytes input(data, size);
  uint8_t flags = input.Byte();
  Traffic traffic;
  traffic.telnet = input.Byte() & 1;
  fuzzing::RunProgramCode([&] {
    hosted::InstallStandardDevices();
    hosted::ResetInterrupts();
    std::unique_ptr<hosted::LineSide> line = std::make_unique<serial_testing::FakeLine>(traffic.far);
    hosted::SerialPort(Port).Attach(traffic.telnet ? hosted::TelnetOver(std::move(line)) : std::move(line));
    ComInit();
    if (ComOpen(Port, 19200, 8, 1, 'N', FlowControl(flags)) != PortOpenResult::Opened) __builtin_trap();
    while (!input.Empty()) RunOperation(input, traffic);
    ComExit();
  });
  hosted::SerialPort(Port).Attach(nullptr);
  hosted::ResetInterrupts();
  if (!InOrderWithin(traffic.received, traffic.sent)) __builtin_trap();
  if (!traffic.deflatedRun.empty() && traffic.received.find(traffic.deflatedRun) != std::string::npos &&
      traffic.sent.find(traffic.deflatedRun) == std::string::npos)
    __builtin_trap();
  return 0;
}
