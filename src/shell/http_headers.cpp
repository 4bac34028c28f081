#include "shell/http_headers.h"

#include <vector>

#include "shell/http_text.h"

namespace vorrel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(separator, pos)) != std::string_view::npos; pos = hit + separator.size()) {
    parts.push_back(text.substr(pos, hit - pos));
  }
  parts.push_back(text.substr(pos));
  return parts;
}

std::string JoinWith(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

std::string CapitaliseWords(std::string_view name) {
  std::string out(name);
  bool wordStart = true;
  for (char& c : out) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    wordStart = c == '-';
  }
  return out;
}

std::string_view CookieName(std::string_view item) { return TrimBlanks(item.substr(0, item.find('='))); }

// Items of a cookie text, trimmed, empty ones left out.
std::vector<std::string> CookieItems(std::string_view cookies) {
  std::vector<std::string> items;
  for (std::string_view part : SplitAt(TrimBlanks(cookies), "; ")) {
    part = TrimBlanks(part);
    while (!part.empty() && part.back() == ';') part = TrimBlanks(part.substr(0, part.size() - 1));
    if (!part.empty()) items.emplace_back(part);
  }
  return items;
}

}  // namespace

std::string NormaliseHeaderNames(std::string_view headers) {
  std::string out;
  for (std::string_view line : SplitAt(headers, kCrLf)) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    AppendHeaderLine(out, CapitaliseWords(line.substr(0, colon)) + std::string(line.substr(colon)));
  }
  return out;
}

bool HasHeader(std::string_view headers, std::string_view name) {
  for (std::string_view line : SplitAt(headers, kCrLf)) {
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos && AsciiLower(TrimBlanks(line.substr(0, colon))) == AsciiLower(name)) {
      return true;
    }
  }
  return false;
}

void AppendHeaderLine(std::string& headers, std::string_view line) {
  if (!headers.empty()) headers += kCrLf;
  headers += line;
}

std::string CompleteDefaultHeaders(std::string_view headers, std::string_view url, int methodIndex) {
  std::string out(headers);
  if (!HasHeader(out, "Accept")) AppendHeaderLine(out, "Accept: */*");
  if (!HasHeader(out, "Referer")) AppendHeaderLine(out, "Referer: " + std::string(url));
  if (!HasHeader(out, "Accept-Language")) AppendHeaderLine(out, "Accept-Language: zh-cn");
  if (methodIndex == 1 && !HasHeader(out, "Content-Type")) {
    AppendHeaderLine(out, "Content-Type: application/x-www-form-urlencoded");
  }
  return out;
}

std::string UserAgentFromHeaders(std::string_view headers) {
  for (std::string_view line : SplitAt(headers, kCrLf)) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || AsciiLower(TrimBlanks(line.substr(0, colon))) != "user-agent") continue;
    const std::string_view value = TrimBlanks(line.substr(colon + 1));
    if (!value.empty()) return std::string(value);
  }
  return std::string(kDefaultUserAgent);
}

void AppendCookieHeader(std::string& headers, std::string_view cookies) {
  if (cookies.empty()) return;
  if (StartsWithIgnoreCase(TrimBlanks(cookies), "Cookie:")) {
    AppendHeaderLine(headers, cookies);
  } else {
    AppendHeaderLine(headers, "Cookie: " + std::string(cookies));
  }
}

std::string CollectSetCookies(std::string_view headerText) {
  constexpr std::string_view kSetCookie = "set-cookie:";
  std::vector<std::string> items;
  for (std::string_view line : SplitAt(headerText, kCrLf)) {
    if (!StartsWithIgnoreCase(line, kSetCookie)) continue;
    std::string_view value = line.substr(kSetCookie.size());
    value = TrimBlanks(value.substr(0, value.find(';')));
    if (!value.empty()) items.emplace_back(value);
  }
  return JoinWith(items, "; ");
}

std::string MergeCookies(std::string_view callerCookies, std::string_view serverCookies) {
  const std::vector<std::string> server = CookieItems(serverCookies);
  std::vector<std::string> merged = server;
  for (const std::string& item : CookieItems(callerCookies)) {
    bool serverHasName = false;
    for (const std::string& s : server) serverHasName = serverHasName || CookieName(s) == CookieName(item);
    if (!serverHasName) merged.push_back(item);
  }
  std::vector<std::string> kept;
  for (const std::string& item : merged) {
    constexpr std::string_view kDeleted = "=deleted";
    const bool deleted = item.size() >= kDeleted.size() && item.ends_with(kDeleted);
    bool repeated = false;
    for (const std::string& k : kept) repeated = repeated || k == item;
    if (!deleted && !repeated) kept.push_back(item);
  }
  return JoinWith(kept, "; ");
}

}  // namespace vorrel
