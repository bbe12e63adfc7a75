// Connecting a serial port's outside end as its setting says.
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/linux/descriptor_line.h"
#include "platform/hosted/linux/stop_signals.h"

namespace hosted {
namespace {

const char TelnetOption[] = ",telnet";

void Complain(const std::string& setting, const char* problem) {
  fprintf(stderr, "serial line \"%s\": %s\n", setting.c_str(), problem);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// One descriptor serves both directions here; only "stdio" needs two and builds its line itself.
std::unique_ptr<LineSide> OnDescriptor(int fd, LineKind kind, bool inherited) {
  return std::make_unique<DescriptorLine>(DescriptorLineSetup{fd, fd, kind, inherited});
}

// "HOST:PORT" (the host may be empty or missing) into its two halves.
bool SplitAddress(const std::string& address, const char* defaultHost, std::string& host, std::string& port) {
  // Splitting at the last colon keeps colons inside the host: "::1:2323" gives host "::1" and port
  // "2323". Without a colon the whole text is the port, so "2323" goes with the default host.
  size_t colon = address.rfind(':');
  host = colon == std::string::npos ? defaultHost : address.substr(0, colon);
  port = colon == std::string::npos ? address : address.substr(colon + 1);
  if (host.empty()) host = defaultHost;
  return !port.empty();
}

// The list may mix IPv4 and IPv6 addresses and belongs to the caller, who frees it with
// freeaddrinfo; nullptr means the lookup failed.
addrinfo* Resolve(const std::string& host, const std::string& port, bool passive) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  if (passive) hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  return getaddrinfo(host.c_str(), port.c_str(), &hints, &found) == 0 ? found : nullptr;
}

// A connect that a stop signal can end: the socket is made non-blocking
// for the connect, and waited on.
bool ConnectTo(int fd, const addrinfo& entry) {
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  bool connected = connect(fd, entry.ai_addr, entry.ai_addrlen) == 0;
  // EINPROGRESS means the connect goes on in the background. The wait returns false when a stop
  // signal ends it, which leaves the connect counted as failed.
  if (!connected && errno == EINPROGRESS && WaitForDescriptor(fd, POLLOUT)) {
    int error = 0;
    socklen_t size = sizeof error;
    // A socket turns writable when its connect fails too, so SO_ERROR tells the outcome. It is
    // copied to errno because OpenLine builds its complaint from there, for example from
    // ECONNREFUSED.
    connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    errno = error;
  }
  fcntl(fd, F_SETFL, flags);
  return connected;
}

int Connect(const std::string& host, const std::string& port) {
  addrinfo* found = Resolve(host, port, false);
  int fd = -1;
  // Addresses are tried in the resolver's order until one connects; a waiting stop signal keeps
  // the next from being tried.
  for (addrinfo* entry = found; entry && fd < 0 && !StopSignalWaiting(); entry = entry->ai_next) {
    fd = socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
    if (fd >= 0 && !ConnectTo(fd, *entry)) {
      close(fd);
      fd = -1;
    }
  }
  if (found) freeaddrinfo(found);
  return fd;
}

// Waits for the first caller and stops listening; -1 when a stop signal
// comes first.
int AcceptFirst(const std::string& host, const std::string& port) {
  addrinfo* found = Resolve(host, port, true);
  int listener = -1;
  for (addrinfo* entry = found; entry && listener < 0; entry = entry->ai_next) {
    listener = socket(entry->ai_family, entry->ai_socktype | SOCK_CLOEXEC, entry->ai_protocol);
    int on = 1;
    // Lets the port be bound again while connections of an earlier run still linger in TIME_WAIT.
    if (listener >= 0) setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (listener >= 0 && (bind(listener, entry->ai_addr, entry->ai_addrlen) != 0 || listen(listener, 1) != 0)) {
      close(listener);
      listener = -1;
    }
  }
  if (found) freeaddrinfo(found);
  if (listener < 0) return -1;
  int caller = -1;
  bool again = true;
  while (caller < 0 && again && WaitForDescriptor(listener, POLLIN)) {
    caller = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    // Any other error ends the loop with -1. After EINTR the wait is entered again, and it is the
    // wait that decides whether the signal may stop the run. After a success errno is stale, but
    // the loop ends on the caller's descriptor.
    again = errno == EINTR || errno == ECONNABORTED;  // a caller who left at once
  }
  close(listener);
  return caller;
}

std::unique_ptr<LineSide> OpenTty(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a carrier on a serial device, and O_NOCTTY keeps
  // the device from becoming the process's controlling terminal.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!isatty(fd) || !PrepareTty(fd)) {
    close(fd);
    return nullptr;
  }
  return OnDescriptor(fd, TtyKind(fd), false);
}

std::unique_ptr<LineSide> OpenInherited(const std::string& number) {
  char* end = nullptr;
  long fd = strtol(number.c_str(), &end, 10);
  struct stat status;
  // The range is checked before the cast to int, and fstat proves the descriptor is open. "3x"
  // fails because the number must reach the end of the text.
  if (number.empty() || *end || fd < 0 || fd > 65535 || fstat(static_cast<int>(fd), &status) != 0) return nullptr;
  int descriptor = static_cast<int>(fd);
  if (S_ISSOCK(status.st_mode)) return OnDescriptor(descriptor, LineKind::Socket, true);
  if (isatty(descriptor)) {
    std::unique_ptr<LineSide> line = OnDescriptor(descriptor, TtyKind(descriptor), true);
    PrepareTty(descriptor);
    return line;
  }
  return OnDescriptor(descriptor, LineKind::Stream, true);
}

std::unique_ptr<LineSide> OpenRaw(const std::string& setting) {
  std::string host, port;
  if (StartsWith(setting, "tty:")) return OpenTty(setting.substr(4));
  if (StartsWith(setting, "tcp:")) {
    if (!SplitAddress(setting.substr(4), "127.0.0.1", host, port)) return nullptr;
    int fd = Connect(host, port);
    return fd < 0 ? nullptr : OnDescriptor(fd, LineKind::Socket, false);
  }
  if (StartsWith(setting, "listen:")) {
    if (!SplitAddress(setting.substr(7), "127.0.0.1", host, port)) return nullptr;
    int fd = AcceptFirst(host, port);
    return fd < 0 ? nullptr : OnDescriptor(fd, LineKind::Socket, false);
  }
  if (StartsWith(setting, "fd:")) return OpenInherited(setting.substr(3));
  // The line reads from descriptor 0 and writes to descriptor 1.
  if (setting == "stdio") return std::make_unique<DescriptorLine>(DescriptorLineSetup{0, 1, LineKind::Stream, true});
  return nullptr;
}

}  // namespace

std::string LineSetting(int number) {
  // The "=" is part of the name searched for, so the match covers the whole variable name. A
  // variable set to nothing still counts as found: its empty setting is returned in place of the
  // ttyS default, and OpenLine then complains of it.
  std::string name = "KVSCAN_COM" + std::to_string(number) + "=";
  for (const std::string& entry : Process().environment)
    if (StartsWith(entry, name.c_str())) return entry.substr(name.size());
  return "tty:/dev/ttyS" + std::to_string(number - 1);
}

std::unique_ptr<LineSide> OpenLine(const std::string& setting) {
  if (setting == "none") return nullptr;
  // "stdio,telnet" has 12 characters, so the 7 of the suffix are compared from position 5 and
  // "stdio" remains. The strict comparison leaves a bare ",telnet" whole.
  bool telnet = setting.size() > strlen(TelnetOption) &&
                setting.compare(setting.size() - strlen(TelnetOption), std::string::npos, TelnetOption) == 0;
  std::string base = telnet ? setting.substr(0, setting.size() - strlen(TelnetOption)) : setting;
  // Cleared so that a zero after OpenRaw means no system call reported a reason, as with an
  // unknown prefix, and the complaint then says the setting is not a line setting.
  errno = 0;
  std::unique_ptr<LineSide> line = OpenRaw(base);
  // A stop signal that ended the wait for the line stops the run at the
  // next platform call; there is nothing to complain of.
  if (!line && StopSignalWaiting()) return nullptr;
  if (!line) {
    Complain(setting, errno ? strerror(errno) : "not a line setting");
    return nullptr;
  }
  return telnet ? TelnetOver(std::move(line)) : std::move(line);
}

}  // namespace hosted
