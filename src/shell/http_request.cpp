#include "shell/http_request.h"

#include <array>

#include "shell/http_headers.h"
#include "shell/http_url.h"

namespace vorrel {

std::string_view HttpMethodName(int methodIndex) {
  static constexpr std::array<std::string_view, 8> kMethods = {"GET",     "POST",   "HEAD",  "PUT",
                                                               "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return methodIndex >= 0 && methodIndex < 8 ? kMethods[methodIndex] : kMethods[0];
}

HttpRequestPlan PlanHttpRequest(std::string_view url, const HttpRequestOptions& options) {
  HttpRequestPlan plan;
  const int methodIndex = options.methodIndex >= 0 && options.methodIndex < 8 ? options.methodIndex : 0;
  std::string headers = options.normaliseHeaderNames ? NormaliseHeaderNames(options.extraHeaders) : options.extraHeaders;
  plan.method = HttpMethodName(methodIndex);
  plan.secure = UrlIsSecure(url);
  plan.userAgent = UserAgentFromHeaders(headers);

  if (!options.proxy.empty()) {
    plan.useProxy = true;
    if (options.proxyIsSocks) {
      plan.proxyList = "SOCKS=" + options.proxy;
    } else if (plan.secure) {
      plan.proxyList = options.proxy;
    } else {
      plan.proxyList = "http=" + options.proxy;
    }
  }

  plan.host = UrlHost(url);
  plan.port = UrlPort(url);
  plan.path = UrlPath(url);

  plan.flags.noCookies = options.cookies != nullptr;
  plan.flags.noAutoRedirect = options.noAutoRedirect;
  plan.flags.secure = plan.secure;
  plan.flags.ignoreRedirectToHttps = !plan.secure;

  if (options.addDefaultHeaders) headers = CompleteDefaultHeaders(headers, url, methodIndex);
  if (options.cookies != nullptr) AppendCookieHeader(headers, *options.cookies);
  plan.headers = std::move(headers);

  if (methodIndex != 0) {
    plan.sendsBody = true;
    plan.body = options.bodyBytes != nullptr && !options.bodyBytes->empty() ? *options.bodyBytes : options.bodyText;
  }
  return plan;
}

std::string ResponseHeaderText(std::string_view rawHeaders, size_t maxChars) {
  if (rawHeaders.size() > maxChars) return {};
  while (rawHeaders.ends_with("\r\n")) rawHeaders.remove_suffix(2);
  return std::string(rawHeaders);
}

void DeliverHttpResults(const HttpRequestPlan& plan, std::string_view headerText, HttpRequestOptions& options) {
  if (plan.sendsBody && options.bodyBytes != nullptr && options.bodyBytes->empty()) *options.bodyBytes = plan.body;
  if (options.returnedHeaders != nullptr) *options.returnedHeaders = std::string(headerText);
  std::string cookies = CollectSetCookies(headerText);
  if (options.cookies != nullptr && options.mergeCookies) {
    cookies = MergeCookies(*options.cookies, cookies);
    *options.cookies = cookies;
  }
  if (options.returnedCookies != nullptr) *options.returnedCookies = std::move(cookies);
}

}  // namespace vorrel
