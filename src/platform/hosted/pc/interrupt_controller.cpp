// The 8259 interrupt controller of the virtual PC: eight request lines,
// the mask register, end-of-interrupt and the register reads at the
// command port. Lines are edge-triggered, as the PC's ISA bus wires them:
// a line going up sets its request, which is withdrawn if the line falls
// before it is taken; taking it clears the request, so a line that is still
// up when its service ends is not taken again until it falls and rises.
// A request is delivered while it is unmasked and no line of the same or
// higher priority is in service.
#include <stdint.h>

#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/machine.h"
#include "platform/pic_registers.h"

namespace hosted {
namespace {

constexpr uint8_t PowerOnMask = 0xB8;    // lines 3, 4, 5 and 7 masked
constexpr int DeliveriesPerCall = 64;    // bound on a handler that keeps raising new edges

class InterruptController final : public PortDevice {
 public:
  uint8_t In(uint16_t port) override {
    if (port == pic::MaskPort) return mask;
    return readInService ? inService : requests;
  }

  void Out(uint16_t port, uint8_t value) override {
    if (port == pic::MaskPort) {
      mask = value;
    } else if (value == pic::EndOfInterrupt) {
      EndHighestInService();
    } else if ((value & 0xF8) == pic::SpecificEndOfInterrupt) {
      inService &= static_cast<uint8_t>(~(1u << (value & 7)));
    } else if ((value & 0x18) == 0x08 && (value & 0x02)) {
      readInService = value & 0x01;
    }
  }

  void Reset() {
    mask = PowerOnMask;
    requests = 0;
    levels = 0;
    for (uint8_t& raisers : sources) raisers = 0;
    inService = 0;
    readInService = false;
  }

  void SetLine(uint8_t line, bool raised, uint8_t source) {
    uint8_t bit = static_cast<uint8_t>(1u << source);
    if (raised)
      sources[line] |= bit;
    else
      sources[line] &= static_cast<uint8_t>(~bit);
    bit = static_cast<uint8_t>(1u << line);
    bool wasUp = levels & bit;
    if (sources[line]) {
      levels |= bit;
      if (!wasUp) requests |= bit;
    } else {
      levels &= static_cast<uint8_t>(~bit);
      requests &= static_cast<uint8_t>(~bit);
    }
  }

  void Deliver() {
    for (int count = 0; count < DeliveriesPerCall && InterruptFlag(); ++count) {
      int line = NextLine();
      if (line < 0) return;
      requests &= static_cast<uint8_t>(~(1u << line));
      inService |= static_cast<uint8_t>(1u << line);
      if (!RunInterruptHandler(static_cast<uint8_t>(pic::VectorBase + line))) {
        // The BIOS's handler for a line nobody hooked masks it and ends it.
        mask |= static_cast<uint8_t>(1u << line);
        inService &= static_cast<uint8_t>(~(1u << line));
      }
    }
  }

 private:
  int NextLine() const {
    for (int line = 0; line < 8; ++line) {
      uint8_t bit = static_cast<uint8_t>(1u << line);
      if (inService & bit) return -1;
      if ((requests & bit) && !(mask & bit)) return line;
    }
    return -1;
  }

  void EndHighestInService() {
    for (int line = 0; line < 8; ++line) {
      uint8_t bit = static_cast<uint8_t>(1u << line);
      if (inService & bit) {
        inService &= static_cast<uint8_t>(~bit);
        return;
      }
    }
  }

  uint8_t mask = PowerOnMask;
  uint8_t requests = 0;      // edges not yet taken
  uint8_t levels = 0;        // the lines that are up
  uint8_t sources[8] = {};  // the devices raising each line
  uint8_t inService = 0;
  bool readInService = false;
};

InterruptController controller;

void DeliverInterrupts() { controller.Deliver(); }

}  // namespace

void SetInterruptLine(uint8_t line, bool raised, uint8_t source) { controller.SetLine(line, raised, source); }

void ResetInterrupts() {
  controller.Reset();
  ResetInterruptVectors();
}

void InstallInterruptController() {
  ClaimPorts(pic::CommandPort, 2, controller);
  SetInterruptDelivery(DeliverInterrupts);
}

}  // namespace hosted
