/*
 * Provides listening UNIX sockets that stand in for displays. Both classes bind through one
 * helper, which takes either an abstract name or a file path. An answering display also runs a
 * thread that handles one client at a time until the destructor stops it.
 */
#include "tests/support/display_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

int listen_at(const std::string& name, bool abstract) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const size_t offset = abstract ? 1 : 0;
  std::memcpy(address.sun_path + offset, name.data(), name.size());
  // The length counts the leading NUL of an abstract name but no trailing one, since every counted
  // byte belongs to such a name.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DisplaySocket::DisplaySocket(bool answers) {
  // Starting from the process id spreads parallel runs: pid 1234 starts at 334.
  for (number_ = 300 + getpid() % 400;; ++number_) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number_);
    if (access(path.c_str(), F_OK) == 0) continue;  // a server's, maybe
    fd_ = listen_at(path, true);
    if (fd_ >= 0) break;
  }
  if (!answers) return;
  server_ = std::thread([this] {
    while (!stopping_) {
      pollfd p{fd_, POLLIN, 0};
      // The 50 ms timeout lets the loop notice stopping_ without a client.
      if (poll(&p, 1, 50) <= 0) continue;
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      char setup[12];
      if (recv(client, setup, sizeof setup, 0) > 0) send(client, "\0", 1, MSG_NOSIGNAL);
      close(client);
    }
  });
}

DisplaySocket::~DisplaySocket() {
  stopping_ = true;
  // Joined before the close, so the thread never polls a closed descriptor.
  if (server_.joinable()) server_.join();
  close(fd_);
}

SilentPathSocket::SilentPathSocket(const std::string& path) : fd_(listen_at(path, false)) {}

SilentPathSocket::~SilentPathSocket() { close(fd_); }
