#include "shell/http_headers.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(NormaliseHeaderNames, CapitalisesEachWordOfTheNameAndDropsLinesWithoutColon) {
  struct Case {
    const char* headers;
    const char* expected;
  } cases[] = {
      {"user-agent: my agent/1.0", "User-Agent: my agent/1.0"},
      {"content-type: text/plain\r\nx-my-header: a-b", "Content-Type: text/plain\r\nX-My-Header: a-b"},
      {"ACCEPT: */*", "ACCEPT: */*"},               // the rest of each word is left alone
      {"accept: Mixed-case value: x", "Accept: Mixed-case value: x"},
      {"no colon here\r\nreferer: http://a/", "Referer: http://a/"},
      {"", ""},
      {"\r\n\r\n", ""},
      {"a--b: 1", "A--B: 1"},
      {"中文-name: 1", "中文-Name: 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormaliseHeaderNames(c.headers), c.expected) << c.headers;
}

TEST(DefaultHeaders, CompletesOnlyWhatIsMissingIgnoringCase) {
  const std::string url = "http://127.0.0.1:8080/info.txt?v=1";
  struct Case {
    const char* headers;
    int method;
    std::string expected;
  } cases[] = {
      {"", 0, "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
      {"accept: text/html", 0, "accept: text/html\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
      {"REFERER: r\r\nAccept-Language: en", 0, "REFERER: r\r\nAccept-Language: en\r\nAccept: */*"},
      {"", 1,
       "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn\r\n"
       "Content-Type: application/x-www-form-urlencoded"},
      {"Content-Type: text/plain", 1, "Content-Type: text/plain\r\nAccept: */*\r\nReferer: " + url +
                                          "\r\nAccept-Language: zh-cn"},
      // A name inside another header's value or name does not count.
      {"X-Accept: 1", 0, "X-Accept: 1\r\nAccept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn"},
      {"Accept-Language: en", 0, "Accept-Language: en\r\nAccept: */*\r\nReferer: " + url},
  };
  for (const auto& c : cases) EXPECT_EQ(CompleteDefaultHeaders(c.headers, url, c.method), c.expected) << c.headers;
}

TEST(UserAgent, ComesFromTheHeadersOrTheDefault) {
  EXPECT_EQ(UserAgentFromHeaders(""), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFromHeaders("Accept: */*"), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFromHeaders("Accept: */*\r\nUser-Agent:  Tester/2.0 \r\nX: y"), "Tester/2.0");
  EXPECT_EQ(UserAgentFromHeaders("user-agent: lower/1"), "lower/1");
  // An empty value never drags other header lines into the agent.
  EXPECT_EQ(UserAgentFromHeaders("User-Agent:\r\nAccept: x"), kDefaultUserAgent);
  EXPECT_EQ(UserAgentFromHeaders("X-User-Agent: no"), kDefaultUserAgent);
}

TEST(CookieHeader, AddsTheCookieLine) {
  struct Case {
    const char* headers;
    const char* cookies;
    const char* expected;
  } cases[] = {
      {"Accept: */*", "a=1; b=2", "Accept: */*\r\nCookie: a=1; b=2"},
      {"Accept: */*", "Cookie: a=1", "Accept: */*\r\nCookie: a=1"},
      {"Accept: */*", "", "Accept: */*"},
      {"", "a=1", "Cookie: a=1"},
  };
  for (const auto& c : cases) {
    std::string headers = c.headers;
    AppendCookieHeader(headers, c.cookies);
    EXPECT_EQ(headers, c.expected);
  }
}

TEST(CollectSetCookies, TakesTheNameValueOfEverySetCookieLine) {
  const std::string headers =
      "HTTP/1.1 200 OK\r\n"
      "Set-Cookie: sid=abc; path=/; HttpOnly\r\n"
      "Content-Type: text/plain\r\n"
      "set-cookie:  lang=zh ;expires=x\r\n"
      "SET-COOKIE: plain=1\r\n"
      "X-Set-Cookie: not=this; path=/\r\n"
      "Set-Cookie: ; path=/";
  EXPECT_EQ(CollectSetCookies(headers), "sid=abc; lang=zh; plain=1");
  EXPECT_EQ(CollectSetCookies(""), "");
  EXPECT_EQ(CollectSetCookies("HTTP/1.1 200 OK\r\nContent-Length: 0"), "");
}

TEST(MergeCookies, ServerCookiesFirstThenTheCallersOthers) {
  struct Case {
    const char* caller;
    const char* server;
    const char* expected;
  } cases[] = {
      {"a=1; b=2", "b=3", "b=3; a=1"},                       // the server's value wins
      {"a=1", "", "a=1"},
      {"", "s=1", "s=1"},
      {"", "", ""},
      {"a=1; keep=2;", "a=deleted; n=1", "n=1; keep=2"},     // deleted cookies go
      {"x=deleted", "", ""},
      {"a=1;;", "b=2 ;", "b=2; a=1"},                        // trailing semicolons, any number
      {"a=1; a=1; c=3", "", "a=1; c=3"},                    // repeated items go, first kept
      {"a=1", "s=1; s=1", "s=1; a=1"},
      {"  a=1 ; b = 2  ", "b=9", "b=9; a=1"},               // names compared trimmed
      {"only=caller", "other=server", "other=server; only=caller"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MergeCookies(c.caller, c.server), c.expected) << c.caller << " | " << c.server;
  }
}

}  // namespace
}  // namespace vorrel
