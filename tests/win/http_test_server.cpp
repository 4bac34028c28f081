#include "http_test_server.h"

#include <ws2tcpip.h>

namespace vorrel::testing {

namespace {

struct WinsockSession {
  WinsockSession() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockSession() { WSACleanup(); }
};

void EnsureWinsock() { static WinsockSession session; }

SOCKET BoundLoopbackSocket(int& port) {
  EnsureWinsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  int length = sizeof(address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return s;
}

// Waits up to 50 ms for `s` to become readable.
bool Readable(SOCKET s) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval wait{0, 50 * 1000};
  return select(0, &set, nullptr, nullptr, &wait) > 0;
}

size_t ContentLength(const std::string& head) {
  std::string lower = head;
  for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  const size_t at = lower.find("\r\ncontent-length:");
  return at == std::string::npos ? 0 : strtoul(head.c_str() + at + 17, nullptr, 10);
}

}  // namespace

std::string HttpResponse(std::string_view statusLine, std::string_view body, std::string_view extraHeaders) {
  std::string response(statusLine);
  response += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n";
  response += extraHeaders;
  response += "\r\n";
  response += body;
  return response;
}

LoopbackHttpServer::LoopbackHttpServer(std::string response, Mode mode)
    : response_(std::move(response)), mode_(mode) {
  listener_ = BoundLoopbackSocket(port_);
  listen(listener_, 8);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  thread_.join();
  for (SOCKET s : held_) closesocket(s);
  closesocket(listener_);
}

std::string LoopbackHttpServer::Url(std::string_view pathAndQuery) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::string LoopbackHttpServer::ReadRequest(SOCKET client) {
  std::string received;
  char buffer[4096];
  while (!stopping_) {
    const size_t headEnd = received.find("\r\n\r\n");
    if (headEnd != std::string::npos && received.size() >= headEnd + 4 + ContentLength(received.substr(0, headEnd))) {
      break;
    }
    if (!Readable(client)) continue;
    const int n = recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    received.append(buffer, n);
  }
  return received;
}

void LoopbackHttpServer::Serve() {
  while (!stopping_) {
    if (!Readable(listener_)) continue;
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) continue;
    if (mode_ == Mode::kNeverAnswer) {
      std::lock_guard lock(mutex_);
      held_.push_back(client);  // open, silent, until the server ends
      continue;
    }
    std::string request = ReadRequest(client);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(std::move(request));
    }
    for (size_t sent = 0; sent < response_.size();) {
      const int n = send(client, response_.data() + sent, static_cast<int>(response_.size() - sent), 0);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    shutdown(client, SD_SEND);
    closesocket(client);
  }
}

int ClosedLoopbackPort() {
  int port = 0;
  closesocket(BoundLoopbackSocket(port));
  return port;
}

}  // namespace vorrel::testing
