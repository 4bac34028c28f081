// A small HTTP server on 127.0.0.1 inside the test process: it records each
// request it receives and answers with a canned response, or holds the
// connection open without a word. Owning it in the process keeps the tests
// free of a second program, of port hand-over and of any outside network.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorrel::testing {

std::string HttpResponse(std::string_view statusLine, std::string_view body, std::string_view extraHeaders = "");

class LoopbackHttpServer {
 public:
  enum class Mode { kAnswer, kNeverAnswer };

  explicit LoopbackHttpServer(std::string response, Mode mode = Mode::kAnswer);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(std::string_view pathAndQuery) const;
  // Every request so far, head and body, as received.
  std::vector<std::string> Requests() const;

 private:
  void Serve();
  std::string ReadRequest(SOCKET client);

  std::string response_;
  Mode mode_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<SOCKET> held_;
  std::thread thread_;
};

// A loopback port that nothing listens on (taken and released again).
int ClosedLoopbackPort();

}  // namespace vorrel::testing
