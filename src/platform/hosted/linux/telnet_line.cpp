// The telnet layer of a line, on the telnet library: the bytes of the line
// in both directions pass through it, IACs doubled and options negotiated.
// The far end's input is read only while its answers can be sent, as flow
// control holds a sender on a real line: an answer that finds the line
// backlogged is dropped (a peer may leave repeated requests unanswered),
// and the far end is not read again until the backlog has cleared, so a
// caller who negotiates without ever reading is held. Keys and XON/XOFF
// need no answer and are read however full the line is.
#include <stddef.h>
#include <string.h>
#include <libtelnet.h>

#include <deque>

#include "platform/hosted/linux/line_side.h"

namespace hosted {
namespace {

const telnet_telopt_t DoorOptions[] = {
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

class TelnetLine final : public LineSide {
 public:
  explicit TelnetLine(std::unique_ptr<LineSide> raw) : raw(std::move(raw)) {
    telnet = telnet_init(DoorOptions, Event, 0, this);
    telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet, TELNET_DO, TELNET_TELOPT_BINARY);
    telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
    telnet_negotiate(telnet, TELNET_WILL, TELNET_TELOPT_SGA);
    telnet_negotiate(telnet, TELNET_DO, TELNET_TELOPT_SGA);
    SendPending();
    this->raw->Flush(FlushMode::Now);
  }
  ~TelnetLine() override { telnet_free(telnet); }

  bool Receive(uint8_t& byte) override {
    uint8_t rawByte;
    while (received.empty() && !Held() && raw->Receive(rawByte)) {
      Take(rawByte);
      SendPending();  // answers to the far end's negotiation
    }
    if (received.empty()) return false;
    byte = received.front();
    received.pop_front();
    return true;
  }

  bool Send(uint8_t byte) override {
    // A whole escape goes out or nothing: the telnet bytes of one UART byte
    // wait in `pending` until the line takes them.
    if (!SendPending()) return false;
    char c = static_cast<char>(byte);
    telnet_send(telnet, &c, 1);
    SendPending();
    return true;
  }

  uint8_t ModemLines() override { return raw->ModemLines(); }
  void SetControl(uint8_t dtrAndRts) override { raw->SetControl(dtrAndRts); }
  void Configure(uint32_t speed, uint8_t lineControl) override { raw->Configure(speed, lineControl); }
  void Flush(FlushMode mode) override {
    SendPending();
    raw->Flush(mode);
  }
  bool Backlogged() const override { return raw->Backlogged(); }
  // While the far end is held, only room for output helps.
  pollfd WakeEvent(short events) const override { return raw->WakeEvent(held ? POLLOUT : events); }

 private:
  static void Event(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetLine*>(self)->Handle(*event);
  }

  void Handle(const telnet_event_t& event) {
    if (event.type == TELNET_EV_SEND) {
      if (answering && raw->Backlogged()) {
        held = true;
        return;
      }
      pending.insert(pending.end(), event.data.buffer, event.data.buffer + event.data.size);
    } else if (event.type == TELNET_EV_DATA) {
      for (size_t i = 0; i < event.data.size; ++i) TakeData(static_cast<uint8_t>(event.data.buffer[i]));
    } else if (SubnegotiationBufferFull(event)) {
      skippingSubnegotiation = true;  // the library would take the rest of the body as data
    }
  }

  // The library's buffer of a subnegotiation body refused a byte (too long,
  // or no memory). The library leaves the error code unset, so the refusal
  // is known by the function that reports it.
  static bool SubnegotiationBufferFull(const telnet_event_t& event) {
    if (event.type != TELNET_EV_WARNING && event.type != TELNET_EV_ERROR) return false;
    return event.error.func && strcmp(event.error.func, "_buffer_byte") == 0;
  }

  void Take(uint8_t rawByte) {
    if (skippingSubnegotiation) {
      SkipSubnegotiation(rawByte);
      return;
    }
    TakeOutsideSkip(rawByte);
  }

  // The library starts inflating everything after a subnegotiation of the
  // compression option, which the door never offers. So IAC SB waits here
  // until its option is known: a compression start is skipped as the
  // subnegotiation it is and never reaches the library; anything else goes
  // on as it came. The option byte of a negotiation command is never the
  // start of a command.
  void TakeOutsideSkip(uint8_t rawByte) {
    const Command seen = command;
    command = Command::None;
    switch (seen) {
      case Command::None:
        if (rawByte == TELNET_IAC) {
          command = Command::Iac;
          return;
        }
        break;
      case Command::Iac:
        if (rawByte == TELNET_SB) {
          command = Command::IacSb;
          return;
        }
        FeedByte(TELNET_IAC);
        if (IsNegotiation(rawByte)) command = Command::Option;
        break;
      case Command::IacSb:
        if (rawByte == TELNET_TELOPT_COMPRESS2) {
          skippingSubnegotiation = true;
          afterIac = false;
          return;
        }
        FeedByte(TELNET_IAC);
        FeedByte(TELNET_SB);
        break;
      case Command::Option:
        break;
    }
    FeedByte(rawByte);
  }

  static bool IsNegotiation(uint8_t byte) {
    return byte == TELNET_WILL || byte == TELNET_WONT || byte == TELNET_DO || byte == TELNET_DONT;
  }

  void FeedByte(uint8_t rawByte) {
    const char c = static_cast<char>(rawByte);
    Feed(&c, 1);
  }

  // What the library sends meanwhile answers the far end.
  void Feed(const char* bytes, size_t count) {
    answering = true;
    telnet_recv(telnet, bytes, count);
    answering = false;
  }

  // The rest of an overlong subnegotiation, or of a compression start, is
  // dropped up to its IAC SE; an IAC with any other command ends it too, and
  // that command goes on, as it does after a body of normal length.
  void SkipSubnegotiation(uint8_t rawByte) {
    bool ended = afterIac && rawByte != TELNET_IAC;
    afterIac = !afterIac && rawByte == TELNET_IAC;
    if (!ended) return;
    skippingSubnegotiation = false;
    if (rawByte == TELNET_SE) return;
    command = Command::Iac;
    TakeOutsideSkip(rawByte);
  }

  bool Held() {
    if (held && !raw->Backlogged()) held = false;
    return held;
  }

  // A telnet Return is CR NUL or CR LF; the door sees the CR alone.
  void TakeData(uint8_t byte) {
    bool afterReturn = lastWasReturn;
    lastWasReturn = byte == '\r';
    if (afterReturn && (byte == 0 || byte == '\n')) return;
    received.push_back(byte);
  }

  bool SendPending() {
    while (!pending.empty()) {
      if (!raw->Send(pending.front())) return false;
      pending.pop_front();
    }
    return true;
  }

  std::unique_ptr<LineSide> raw;
  telnet_t* telnet;
  std::deque<uint8_t> received;
  std::deque<uint8_t> pending;
  bool lastWasReturn = false;
  bool answering = false;  // the library's output now answers the far end
  bool held = false;       // an answer was dropped: the far end is not read
  bool skippingSubnegotiation = false;
  bool afterIac = false;  // within a skipped subnegotiation
  // How far a command that reaches the library only once its option is
  // known has come.
  enum class Command : uint8_t { None, Iac, IacSb, Option } command = Command::None;
};

}  // namespace

std::unique_ptr<LineSide> TelnetOver(std::unique_ptr<LineSide> raw) {
  return std::make_unique<TelnetLine>(std::move(raw));
}

}  // namespace hosted
