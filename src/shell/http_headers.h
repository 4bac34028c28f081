// Header and cookie texts of the HTTP client. A header text is header lines
// joined by CR LF with none after the last; a cookie text is name=value
// items joined by "; ".
#pragma once

#include <string>
#include <string_view>

namespace vorrel {

inline constexpr std::string_view kDefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)";

// Drops lines without a colon and capitalises each dash-separated word of
// every header name ("user-agent: x" -> "User-Agent: x"); values unchanged.
std::string NormaliseHeaderNames(std::string_view headers);

// True when a line of `headers` names the header `name` (given without its
// colon), letters compared without regard to case.
bool HasHeader(std::string_view headers, std::string_view name);

// Appends one line, with the CR LF separator only when there is a line
// before it.
void AppendHeaderLine(std::string& headers, std::string_view line);

// Adds Accept, Referer (the whole URL), Accept-Language zh-cn and, for a
// POST (method index 1), a form Content-Type, each only when the caller's
// headers lack it.
std::string CompleteDefaultHeaders(std::string_view headers, std::string_view url, int methodIndex);

// The value of a User-Agent line (any case) trimmed, or the default user
// agent when there is none or it is empty.
std::string UserAgentFromHeaders(std::string_view headers);

// Adds the caller's cookie text as a Cookie line ("Cookie: " is added unless
// the text already starts with it). An empty cookie text adds nothing.
void AppendCookieHeader(std::string& headers, std::string_view cookies);

// The name=value part of every Set-Cookie line, joined with "; ". A line
// without attributes ("Set-Cookie: a=1") gives its whole value.
std::string CollectSetCookies(std::string_view headerText);

// The server's cookies first, then the caller's cookies whose names the
// server did not set; cookies the server deleted ("=deleted") and repeated
// items are dropped.
std::string MergeCookies(std::string_view callerCookies, std::string_view serverCookies);

}  // namespace vorrel
