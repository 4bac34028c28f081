// HttpRequest over WinINet. The plan (http_request.cpp) decides what to
// send; this file only talks to the library, with time-outs and a size cap
// so that an unreachable or hostile server cannot freeze the caller or
// exhaust memory.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "base/trace_win32.h"
#include "base/wide_win32.h"
#include "shell/http_request.h"

namespace vorrel {

namespace {

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleCloser>;

DWORD RequestFlags(const HttpRequestFlags& f) {
  DWORD flags = 0;
  if (f.reload) flags |= INTERNET_FLAG_RELOAD;
  if (f.needFile) flags |= INTERNET_FLAG_NEED_FILE;
  if (f.noCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  if (f.noAutoRedirect) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (f.secure) flags |= INTERNET_FLAG_SECURE;
  if (f.ignoreRedirectToHttps) flags |= INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

// Without it a server that never answers holds the caller for the
// library's own time-out, minutes long.
void SetTimeout(HINTERNET handle, DWORD option, unsigned ms) {
  DWORD value = ms;
  if (!InternetSetOptionW(handle, option, &value, sizeof(value))) VORREL_TRACE_FAILED("InternetSetOptionW(time-out)");
}

// Windows hands a session's time-outs down to its connections and requests;
// Wine takes them only where they are set, so every handle gets them.
void SetTimeouts(HINTERNET handle, const HttpLimits& limits) {
  SetTimeout(handle, INTERNET_OPTION_CONNECT_TIMEOUT, limits.connectTimeoutMs);
  SetTimeout(handle, INTERNET_OPTION_SEND_TIMEOUT, limits.sendTimeoutMs);
  SetTimeout(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, limits.receiveTimeoutMs);
}

InternetHandle OpenSession(const HttpRequestPlan& plan, const HttpLimits& limits) {
  const std::wstring agent = Widen(plan.userAgent);
  const std::wstring proxy = Widen(plan.proxyList);
  InternetHandle session(plan.useProxy
                             ? InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PROXY, proxy.c_str(), L"", 0)
                             : InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) {
    VORREL_TRACE_FAILED("InternetOpenW");
    return session;
  }
  SetTimeouts(session.get(), limits);
  DWORD retries = 1;
  InternetSetOptionW(session.get(), INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof(retries));
  return session;
}

// What `call` failing means for the caller. The failures a caller tells
// apart need no trace; "failed" alone keeps the library's error there.
HttpFailure FailureOfLastError(const char* call) {
  switch (GetLastError()) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return HttpFailure::kNameNotResolved;
    case ERROR_INTERNET_CANNOT_CONNECT: return HttpFailure::kCannotConnect;
    case ERROR_INTERNET_TIMEOUT: return HttpFailure::kTimedOut;
    default: VORREL_TRACE_FAILED(call); return HttpFailure::kFailed;
  }
}

// The body in blocks of at most 1024 bytes. Each read asks only for what
// has arrived, so no single read waits for a full block from a slow server
// and the deadline is checked between reads. Says why it gave up: a failed
// read, a body over the cap or a passed deadline.
HttpFailure ReadBody(HINTERNET request, const HttpLimits& limits, ULONGLONG deadline, std::string& body) {
  char block[1024];
  for (;;) {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) return FailureOfLastError("InternetQueryDataAvailable");
    if (available == 0) return HttpFailure::kNone;
    DWORD read = 0;
    if (!InternetReadFile(request, block, std::min<DWORD>(available, sizeof(block)), &read)) {
      return FailureOfLastError("InternetReadFile");
    }
    if (read == 0) return HttpFailure::kNone;
    if (body.size() + read > limits.maxBodyBytes) return HttpFailure::kTooLarge;
    body.append(block, read);
    if (GetTickCount64() > deadline) return HttpFailure::kTimedOut;
  }
}

int StatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return static_cast<int>(status);
}

std::string RawResponseHeaders(HINTERNET request) {
  // At most 5000 characters: headers that do not fit give no header text.
  std::wstring raw(5000, L'\0');
  DWORD bytes = static_cast<DWORD>(raw.size() * sizeof(wchar_t));
  if (!HttpQueryInfoW(request, HTTP_QUERY_RAW_HEADERS_CRLF, raw.data(), &bytes, nullptr)) return {};
  raw.resize(bytes / sizeof(wchar_t));
  return ResponseHeaderText(Narrow(raw));
}

}  // namespace

std::string HttpRequest(std::string_view url, HttpRequestOptions& options) {
  HttpOutcome ignored;
  HttpOutcome& outcome = options.outcome ? *options.outcome : ignored;
  outcome = {};
  const HttpLimits& limits = options.limits;
  const ULONGLONG deadline = GetTickCount64() + limits.totalTimeoutMs;
  const HttpRequestPlan plan = PlanHttpRequest(url, options);
  if (plan.host.empty() || plan.port < 1 || plan.port > 65535) {
    outcome.failure = HttpFailure::kBadAddress;
    return {};
  }

  InternetHandle session = OpenSession(plan, limits);
  if (!session) {
    outcome.failure = HttpFailure::kFailed;
    return {};
  }
  InternetHandle connection(InternetConnectW(session.get(), Widen(plan.host).c_str(),
                                             static_cast<INTERNET_PORT>(plan.port), L"", L"",
                                             INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) {
    outcome.failure = FailureOfLastError("InternetConnectW");
    return {};
  }
  SetTimeouts(connection.get(), limits);
  InternetHandle request(HttpOpenRequestW(connection.get(), Widen(plan.method).c_str(), Widen(plan.path).c_str(),
                                          L"HTTP/1.1", nullptr, nullptr, RequestFlags(plan.flags), 0));
  if (!request) {
    outcome.failure = FailureOfLastError("HttpOpenRequestW");
    return {};
  }
  SetTimeouts(request.get(), limits);

  const std::wstring headers = Widen(plan.headers);
  // A failed send shows as no body: the reads below find nothing to read.
  const ULONGLONG sendStart = GetTickCount64();
  const BOOL sent = HttpSendRequestW(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                     plan.sendsBody ? const_cast<char*>(plan.body.data()) : nullptr,
                                     plan.sendsBody ? static_cast<DWORD>(plan.body.size()) : 0);
  HttpFailure sendFailure = sent ? HttpFailure::kNone : FailureOfLastError("HttpSendRequestW");
  // A server that accepts and never answers ends the send with a library
  // error that names no time-out (as under Wine); the time it took does.
  if (sendFailure == HttpFailure::kFailed &&
      GetTickCount64() - sendStart >= std::min(limits.receiveTimeoutMs, limits.sendTimeoutMs)) {
    sendFailure = HttpFailure::kTimedOut;
  }

  std::string body;
  const HttpFailure readFailure = ReadBody(request.get(), limits, deadline, body);
  if (readFailure != HttpFailure::kNone) body.clear();
  outcome.failure = sendFailure != HttpFailure::kNone ? sendFailure : readFailure;
  outcome.status = sent ? StatusCode(request.get()) : 0;
  const std::string headerText = RawResponseHeaders(request.get());
  request.reset();
  connection.reset();
  session.reset();

  DeliverHttpResults(plan, headerText, options);
  return body;
}

std::string HttpGetText(std::string_view url, const HttpLimits& limits, HttpOutcome* outcome) {
  HttpRequestOptions options;
  options.limits = limits;
  options.outcome = outcome;
  std::string body = HttpRequest(url, options);
  body.resize(std::min(body.find('\0'), body.size()));
  return body;
}

}  // namespace vorrel
