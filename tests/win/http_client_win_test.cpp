// HttpRequest and HttpGetText against a server on this machine: what the
// server receives, and what the caller gets back for each kind of answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>

#include "http_test_server.h"
#include "shell/http_headers.h"
#include "shell/http_request.h"

namespace vorrel {
namespace {

using testing::HttpResponse;
using testing::LoopbackHttpServer;

struct ReceivedRequest {
  std::string requestLine;
  std::multimap<std::string, std::string> headers;  // names as sent
  std::string body;
};

ReceivedRequest ParseRequest(const std::string& raw) {
  ReceivedRequest r;
  const size_t headEnd = raw.find("\r\n\r\n");
  const std::string head = raw.substr(0, headEnd);
  r.body = headEnd == std::string::npos ? "" : raw.substr(headEnd + 4);
  size_t pos = head.find("\r\n");
  r.requestLine = head.substr(0, pos);
  while (pos != std::string::npos) {
    const size_t start = pos + 2;
    pos = head.find("\r\n", start);
    const std::string line = head.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
    const size_t colon = line.find(':');
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    r.headers.emplace(line.substr(0, colon), value);
  }
  return r;
}

std::vector<std::string> Values(const ReceivedRequest& r, const std::string& name) {
  std::vector<std::string> values;
  for (auto [it, end] = r.headers.equal_range(name); it != end; ++it) values.push_back(it->second);
  return values;
}

ReceivedRequest OnlyRequest(const LoopbackHttpServer& server) {
  const std::vector<std::string> requests = server.Requests();
  EXPECT_EQ(requests.size(), 1u);
  return requests.empty() ? ReceivedRequest{} : ParseRequest(requests.front());
}

TEST(HttpClientWindows, GetTextSendsTheSystemsHeadersAndNoBody) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "【版本号】中文 1.56【/版本号】"));
  const std::string url = server.Url("/docs/Info.txt?v=1&X=2");
  EXPECT_EQ(HttpGetText(url), "【版本号】中文 1.56【/版本号】");

  const ReceivedRequest r = OnlyRequest(server);
  EXPECT_EQ(r.requestLine, "GET /docs/Info.txt?v=1&X=2 HTTP/1.1");
  EXPECT_EQ(Values(r, "Accept"), std::vector<std::string>{"*/*"});
  EXPECT_EQ(Values(r, "Referer"), std::vector<std::string>{url});
  EXPECT_EQ(Values(r, "Accept-Language"), std::vector<std::string>{"zh-cn"});
  EXPECT_EQ(Values(r, "User-Agent"), std::vector<std::string>{std::string(kDefaultUserAgent)});
  EXPECT_EQ(Values(r, "Host"), std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port())});
  EXPECT_TRUE(Values(r, "Cookie").empty());
  EXPECT_TRUE(Values(r, "Content-Type").empty());
  EXPECT_EQ(r.body, "");
}

TEST(HttpClientWindows, AddressEndingAtTheHostAsksForTheRoot) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "root"));
  const std::string url = "127.0.0.1:" + std::to_string(server.Port());  // no scheme, no path
  EXPECT_EQ(HttpGetText(url), "root");
  EXPECT_EQ(OnlyRequest(server).requestLine, "GET / HTTP/1.1");
}

TEST(HttpClientWindows, LowerCaseExtraHeadersAreNormalisedAndTheirUserAgentUsed) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "ok"));
  HttpRequestOptions options;
  options.extraHeaders = "user-agent: VorrelTest/2.0\r\ncontent-type: text/plain";
  EXPECT_EQ(HttpRequest(server.Url("/"), options), "ok");

  const ReceivedRequest r = OnlyRequest(server);
  EXPECT_EQ(Values(r, "User-Agent"), std::vector<std::string>{"VorrelTest/2.0"});
  EXPECT_EQ(Values(r, "Content-Type"), std::vector<std::string>{"text/plain"});
  EXPECT_TRUE(Values(r, "user-agent").empty());
  EXPECT_TRUE(Values(r, "content-type").empty());
}

TEST(HttpClientWindows, PostSendsTheBodyTextAndStoresItBack) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "posted"));
  std::string bodyBytes;
  HttpRequestOptions options;
  options.methodIndex = 1;
  options.bodyText = "name=vorrel&n=1";
  options.bodyBytes = &bodyBytes;
  EXPECT_EQ(HttpRequest(server.Url("/form"), options), "posted");

  const ReceivedRequest r = OnlyRequest(server);
  EXPECT_EQ(r.requestLine, "POST /form HTTP/1.1");
  EXPECT_EQ(Values(r, "Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
  EXPECT_EQ(r.body, "name=vorrel&n=1");
  EXPECT_EQ(bodyBytes, "name=vorrel&n=1");
}

TEST(HttpClientWindows, CallersCookiesAreSentAndMergedWithTheServers) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "c",
                                         "Set-Cookie: sid=new; path=/\r\nSet-Cookie: gone=deleted; path=/\r\n"));
  std::string cookies = "sid=old; gone=1; mine=2";
  std::string returnedCookies, returnedHeaders;
  HttpRequestOptions options;
  options.cookies = &cookies;
  options.returnedCookies = &returnedCookies;
  options.returnedHeaders = &returnedHeaders;
  EXPECT_EQ(HttpRequest(server.Url("/"), options), "c");

  EXPECT_EQ(Values(OnlyRequest(server), "Cookie"), std::vector<std::string>{"sid=old; gone=1; mine=2"});
  EXPECT_EQ(cookies, "sid=new; mine=2");
  EXPECT_EQ(returnedCookies, "sid=new; mine=2");
  EXPECT_EQ(returnedHeaders.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << returnedHeaders;
  EXPECT_FALSE(returnedHeaders.ends_with("\r\n"));
}

TEST(HttpClientWindows, EmptyBodyIsAnAnswerNotAFailure) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", ""));
  std::string headers;
  HttpRequestOptions options;
  options.returnedHeaders = &headers;
  EXPECT_EQ(HttpRequest(server.Url("/empty"), options), "");
  EXPECT_EQ(headers.rfind("HTTP/1.1 200 OK", 0), 0u) << headers;
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpClientWindows, NotFoundGivesTheServersPage) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 404 Not Found", "no such document"));
  std::string headers;
  HttpRequestOptions options;
  options.returnedHeaders = &headers;
  EXPECT_EQ(HttpRequest(server.Url("/missing.txt"), options), "no such document");
  EXPECT_EQ(headers.rfind("HTTP/1.1 404", 0), 0u) << headers;
}

TEST(HttpClientWindows, TextEndsAtTheFirstZeroByte) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", std::string("abc\0def", 7)));
  EXPECT_EQ(HttpGetText(server.Url("/")), "abc");
}

TEST(HttpClientWindows, BodyOverTheCapCountsAsNoAnswer) {
  HttpLimits limits;
  limits.maxBodyBytes = 3000;
  LoopbackHttpServer atCap(HttpResponse("HTTP/1.1 200 OK", std::string(3000, 'a')));
  EXPECT_EQ(HttpGetText(atCap.Url("/"), limits), std::string(3000, 'a'));
  LoopbackHttpServer overCap(HttpResponse("HTTP/1.1 200 OK", std::string(3001, 'a')));
  EXPECT_EQ(HttpGetText(overCap.Url("/"), limits), "");
}

TEST(HttpClientWindows, ClosedPortGivesEmptyText) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/";
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(HttpGetText(closed), "");
  EXPECT_LT(GetTickCount64() - start, 10000u);
}

TEST(HttpClientWindows, SilentServerGivesEmptyTextWithinTheTimeOut) {
  LoopbackHttpServer silent("", LoopbackHttpServer::Mode::kNeverAnswer);
  HttpLimits limits;
  limits.receiveTimeoutMs = 1000;
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(HttpGetText(silent.Url("/"), limits), "");
  EXPECT_LT(GetTickCount64() - start, 10000u);  // without a receive time-out this waits for minutes
}

TEST(HttpClientWindows, UnusablePortsFailWithoutConnecting) {
  EXPECT_EQ(HttpGetText("http://127.0.0.1:70000/"), "");
  EXPECT_EQ(HttpGetText("http://127.0.0.1:0/"), "");
  EXPECT_EQ(HttpGetText("http:///nohost"), "");
}

}  // namespace
}  // namespace vorrel
