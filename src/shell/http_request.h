// HttpRequest: the program's HTTP request routine (WinINet on Windows, in
// http_client_win32.cpp). Everything it decides before and after talking to
// the server is planned here, portably, so it can be checked without a
// network: method, user agent, proxy, flags, headers, body, cookies.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorrel {

// How long a request may take and how much it may bring. A server that
// cannot be reached, or accepts and never answers, must not hold the user
// interface for more than a few seconds; an answer past the size cap counts
// as no answer, so a broken server cannot exhaust memory.
struct HttpLimits {
  unsigned connectTimeoutMs = 2000;
  unsigned sendTimeoutMs = 2000;
  unsigned receiveTimeoutMs = 2000;
  // The whole exchange, however slowly a server trickles its bytes.
  unsigned totalTimeoutMs = 10000;
  size_t maxBodyBytes = 4u << 20;
};

// Why a request brought back no body, as far as the library says.
enum class HttpFailure {
  kNone,
  kBadAddress,       // no host or port in the address
  kNameNotResolved,  // no name server answered for the host: often no network
  kCannotConnect,    // nothing accepted the connection
  kTimedOut,         // no answer within the time-outs
  kTooLarge,         // the answer was over the size cap
  kFailed,           // any other failure of the library or the connection
};

struct HttpOutcome {
  HttpFailure failure = HttpFailure::kNone;
  int status = 0;  // the server's status code, 0 without an answer
};

// The optional arguments of a request. The pointers are the in/out
// arguments: null means the caller did not give them.
struct HttpRequestOptions {
  int methodIndex = 0;  // 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE, 7 CONNECT
  std::string bodyText;
  std::string* cookies = nullptr;  // given: sent instead of the system's cookie store, merged back
  std::string* returnedCookies = nullptr;
  std::string extraHeaders;
  std::string* returnedHeaders = nullptr;
  bool noAutoRedirect = false;
  std::string* bodyBytes = nullptr;
  std::string proxy;  // empty: direct connection
  bool mergeCookies = true;
  bool addDefaultHeaders = true;
  bool normaliseHeaderNames = true;
  bool proxyIsSocks = false;
  HttpLimits limits;
  HttpOutcome* outcome = nullptr;  // given: how the request went
};

struct HttpRequestFlags {
  bool reload = true;    // always from the server, never from the cache
  bool needFile = true;  // keep the download in a cache file
  bool noCookies = false;
  bool noAutoRedirect = false;
  bool secure = false;
  bool ignoreRedirectToHttps = false;
};

struct HttpRequestPlan {
  std::string method;
  bool secure = false;
  std::string userAgent;
  bool useProxy = false;
  std::string proxyList;  // as the library takes it: "SOCKS=a", "http=a" or "a"
  std::string host;
  int port = 0;
  std::string path;
  HttpRequestFlags flags;
  std::string headers;
  bool sendsBody = false;
  std::string body;
};

std::string_view HttpMethodName(int methodIndex);  // outside 0..7 counts as GET

HttpRequestPlan PlanHttpRequest(std::string_view url, const HttpRequestOptions& options);

// Header text as the server sent it, from the library's raw headers
// (lines ended by CR LF, a blank line at the end): CR LF between lines, none
// after the last. Empty when the raw text is longer than `maxChars`.
std::string ResponseHeaderText(std::string_view rawHeaders, size_t maxChars = 5000);

// What a request gives back through its in/out arguments once the server
// has answered: the body it sent (when the caller's body bytes were empty),
// the header text, the cookies the server set, merged into the caller's.
void DeliverHttpResults(const HttpRequestPlan& plan, std::string_view headerText, HttpRequestOptions& options);

// The request itself: the response body, empty on any failure (no
// connection, time-out, an answer over the size cap).
std::string HttpRequest(std::string_view url, HttpRequestOptions& options);
inline std::string HttpRequest(std::string_view url) {
  HttpRequestOptions options;
  return HttpRequest(url, options);
}

// A plain GET with every option at its default; the body up to its first
// zero byte.
std::string HttpGetText(std::string_view url, const HttpLimits& limits = {}, HttpOutcome* outcome = nullptr);

}  // namespace vorrel
