// Feeds arbitrary bytes through the text the HTTP client and the info
// document's readers take from outside: addresses, tags, header and cookie
// texts, the request plan with its options, the document itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/http_headers.h"
#include "shell/http_request.h"
#include "shell/http_text.h"
#include "shell/http_url.h"
#include "shell/info_document.h"
#include "fuzz_input.h"

namespace {

using vorrel::fuzzing::Take;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view a = Take(rest);
  const std::string_view b = Take(rest);
  const std::string_view c = Take(rest);
  const std::string_view d = rest;

  const std::string between = vorrel::TextBetween(a, b, c, static_cast<int>(d.size()) - 2, !d.empty() && d[0] & 1);
  if (between.size() > a.size()) __builtin_trap();  // always a piece of the text

  const std::string path = vorrel::UrlPath(a);
  if (path.empty() || path[0] != '/') __builtin_trap();
  vorrel::UrlHost(a);
  vorrel::UrlPort(a);

  const std::string merged = vorrel::MergeCookies(b, c);
  if (vorrel::MergeCookies(merged, "") != merged) __builtin_trap();  // merging is settled after one pass
  vorrel::CollectSetCookies(d);
  const std::string normalised = vorrel::NormaliseHeaderNames(d);
  if (vorrel::NormaliseHeaderNames(normalised) != normalised) __builtin_trap();

  // The smaller helpers on their own, with every argument from the input.
  const bool ignoreCase = !d.empty() && d[0] & 2;
  const size_t found = vorrel::FindText(a, b, c.size(), ignoreCase);
  if (found != std::string_view::npos && (found < c.size() || found + b.size() > a.size())) __builtin_trap();
  if (vorrel::AsciiLower(a).size() != a.size()) __builtin_trap();
  if (vorrel::StartsWithIgnoreCase(a, b) && b.size() > a.size()) __builtin_trap();
  if (vorrel::TrimBlanks(a).size() > a.size()) __builtin_trap();
  vorrel::UrlIsSecure(a);
  vorrel::HttpMethodName(static_cast<int>(size % 12) - 2);
  vorrel::HasHeader(b, c);
  std::string headers(b);
  vorrel::AppendHeaderLine(headers, c);
  vorrel::AppendCookieHeader(headers, d);
  vorrel::CompleteDefaultHeaders(headers, a, static_cast<int>(size % 3));
  if (vorrel::UserAgentFromHeaders(headers).empty()) __builtin_trap();  // the default at least

  vorrel::HttpRequestOptions options;
  options.methodIndex = static_cast<int>(size % 10) - 1;
  const unsigned char switches = d.empty() ? 0 : static_cast<unsigned char>(d.back());
  options.addDefaultHeaders = !(switches & 1);
  options.normaliseHeaderNames = !(switches & 2);
  options.mergeCookies = !(switches & 4);
  options.noAutoRedirect = switches & 8;
  options.proxyIsSocks = switches & 16;
  if (switches & 32) options.proxy = std::string(c);
  options.extraHeaders = std::string(b);
  options.bodyText = std::string(c);
  std::string cookies(c);
  options.cookies = &cookies;
  const vorrel::HttpRequestPlan plan = vorrel::PlanHttpRequest(a, options);
  vorrel::DeliverHttpResults(plan, vorrel::ResponseHeaderText(d), options);

  const std::string text = vorrel::Utf8ToLocalText(d);
  if (vorrel::Utf8ToLocalText(text) != text) __builtin_trap();  // repaired text is well-formed
  const vorrel::InfoDocument document{text};
  vorrel::HelpText(document);
  vorrel::AdvertisementLink(document);
  vorrel::CaptionWithSuffix(a, document);
  return 0;
}
