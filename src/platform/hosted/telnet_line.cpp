// The telnet layer of a line, on the telnet library: the bytes of the line
// in both directions pass through it, IACs doubled and options negotiated.
#include <stddef.h>
#include <libtelnet.h>

#include <deque>

#include "platform/hosted/line_side.h"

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
    while (received.empty() && raw->Receive(rawByte)) {
      char c = static_cast<char>(rawByte);
      telnet_recv(telnet, &c, 1);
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
  int WakeDescriptor() const override { return raw->WakeDescriptor(); }

 private:
  static void Event(telnet_t*, telnet_event_t* event, void* self) {
    static_cast<TelnetLine*>(self)->Handle(*event);
  }

  void Handle(const telnet_event_t& event) {
    if (event.type == TELNET_EV_SEND) {
      pending.insert(pending.end(), event.data.buffer, event.data.buffer + event.data.size);
    } else if (event.type == TELNET_EV_DATA) {
      for (size_t i = 0; i < event.data.size; ++i) TakeData(static_cast<uint8_t>(event.data.buffer[i]));
    }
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
};

}  // namespace

std::unique_ptr<LineSide> TelnetOver(std::unique_ptr<LineSide> raw) {
  return std::make_unique<TelnetLine>(std::move(raw));
}

}  // namespace hosted
