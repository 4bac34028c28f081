#include "shell/http_request.h"

#include <gtest/gtest.h>

#include "shell/http_headers.h"

namespace vorrel {
namespace {

TEST(HttpRequestPlan, PlainGetAsTheInfoDocumentFetchMakesIt) {
  const std::string url = "http://127.0.0.1:8080/doc.txt";
  const HttpRequestPlan plan = PlanHttpRequest(url, HttpRequestOptions{});
  EXPECT_EQ(plan.method, "GET");
  EXPECT_FALSE(plan.secure);
  EXPECT_EQ(plan.userAgent, kDefaultUserAgent);
  EXPECT_FALSE(plan.useProxy);
  EXPECT_EQ(plan.host, "127.0.0.1");
  EXPECT_EQ(plan.port, 8080);
  EXPECT_EQ(plan.path, "/doc.txt");
  EXPECT_EQ(plan.headers, "Accept: */*\r\nReferer: " + url + "\r\nAccept-Language: zh-cn");
  EXPECT_FALSE(plan.sendsBody);
  EXPECT_TRUE(plan.flags.reload);
  EXPECT_TRUE(plan.flags.needFile);
  EXPECT_FALSE(plan.flags.noCookies);
  EXPECT_FALSE(plan.flags.noAutoRedirect);
  EXPECT_FALSE(plan.flags.secure);
  EXPECT_TRUE(plan.flags.ignoreRedirectToHttps);
}

TEST(HttpRequestPlan, MethodByIndexWithUnknownIndexesAsGet) {
  const char* expected[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(HttpMethodName(i), expected[i]);
  for (int i : {-1, 8, 100}) {
    HttpRequestOptions options;
    options.methodIndex = i;
    options.bodyText = "ignored";
    const HttpRequestPlan plan = PlanHttpRequest("h/", options);
    EXPECT_EQ(plan.method, "GET");
    EXPECT_FALSE(plan.sendsBody);
  }
}

TEST(HttpRequestPlan, ExtraHeadersNormalisedAndTheirUserAgentUsed) {
  HttpRequestOptions options;
  options.extraHeaders = "user-agent: VorrelTest/1.0\r\ncontent-type: text/plain";
  HttpRequestPlan plan = PlanHttpRequest("http://h/", options);
  EXPECT_EQ(plan.userAgent, "VorrelTest/1.0");
  EXPECT_EQ(plan.headers,
            "User-Agent: VorrelTest/1.0\r\nContent-Type: text/plain\r\nAccept: */*\r\nReferer: http://h/\r\n"
            "Accept-Language: zh-cn");

  options.normaliseHeaderNames = false;
  options.addDefaultHeaders = false;
  plan = PlanHttpRequest("http://h/", options);
  EXPECT_EQ(plan.headers, options.extraHeaders);
  EXPECT_EQ(plan.userAgent, "VorrelTest/1.0");
}

TEST(HttpRequestPlan, ProxyForms) {
  struct Case {
    const char* url;
    bool socks;
    const char* list;
  } cases[] = {
      {"http://h/", false, "http=10.0.0.1:3128"},
      {"https://h/", false, "10.0.0.1:3128"},
      {"http://h/", true, "SOCKS=10.0.0.1:3128"},
      {"https://h/", true, "SOCKS=10.0.0.1:3128"},
  };
  for (const auto& c : cases) {
    HttpRequestOptions options;
    options.proxy = "10.0.0.1:3128";
    options.proxyIsSocks = c.socks;
    const HttpRequestPlan plan = PlanHttpRequest(c.url, options);
    EXPECT_TRUE(plan.useProxy);
    EXPECT_EQ(plan.proxyList, c.list);
  }
}

TEST(HttpRequestPlan, FlagsFollowTheOptions) {
  std::string cookies = "a=1";
  HttpRequestOptions options;
  options.cookies = &cookies;
  options.noAutoRedirect = true;
  const HttpRequestPlan plan = PlanHttpRequest("https://h/", options);
  EXPECT_TRUE(plan.secure);
  EXPECT_TRUE(plan.flags.noCookies);
  EXPECT_TRUE(plan.flags.noAutoRedirect);
  EXPECT_TRUE(plan.flags.secure);
  EXPECT_FALSE(plan.flags.ignoreRedirectToHttps);
  EXPECT_TRUE(plan.headers.ends_with("\r\nCookie: a=1"));
}

TEST(HttpRequestPlan, BodyBytesBeforeBodyTextAndTheTextStoredBack) {
  std::string bytes;
  HttpRequestOptions options;
  options.methodIndex = 1;
  options.bodyText = "k=v&x=中";
  options.bodyBytes = &bytes;
  HttpRequestPlan plan = PlanHttpRequest("h", options);
  EXPECT_TRUE(plan.sendsBody);
  EXPECT_EQ(plan.body, "k=v&x=中");
  EXPECT_TRUE(plan.headers.ends_with("\r\nContent-Type: application/x-www-form-urlencoded"));
  DeliverHttpResults(plan, "", options);
  EXPECT_EQ(bytes, "k=v&x=中");

  bytes = std::string("\x01\x00\x02", 3);
  plan = PlanHttpRequest("h", options);
  EXPECT_EQ(plan.body, bytes);
}

TEST(HttpRequestResults, HeaderTextCookiesAndMerge) {
  EXPECT_EQ(ResponseHeaderText("HTTP/1.1 200 OK\r\nA: b\r\n\r\n"), "HTTP/1.1 200 OK\r\nA: b");
  EXPECT_EQ(ResponseHeaderText(std::string(5000, 'x')), std::string(5000, 'x'));
  EXPECT_EQ(ResponseHeaderText(std::string(5001, 'x')), "");

  const std::string headers = "HTTP/1.1 200 OK\r\nSet-Cookie: s=2; path=/\r\nSet-Cookie: old=deleted; path=/";
  std::string returned, returnedHeaders;
  HttpRequestOptions plain;
  plain.returnedCookies = &returned;
  plain.returnedHeaders = &returnedHeaders;
  DeliverHttpResults(PlanHttpRequest("h", plain), headers, plain);
  EXPECT_EQ(returned, "s=2; old=deleted");  // nothing merged: no cookie text given
  EXPECT_EQ(returnedHeaders, headers);

  std::string cookies = "old=1; mine=3";
  HttpRequestOptions merging = plain;
  merging.cookies = &cookies;
  DeliverHttpResults(PlanHttpRequest("h", merging), headers, merging);
  EXPECT_EQ(returned, "s=2; mine=3");
  EXPECT_EQ(cookies, "s=2; mine=3");

  cookies = "old=1";
  merging.mergeCookies = false;
  DeliverHttpResults(PlanHttpRequest("h", merging), headers, merging);
  EXPECT_EQ(returned, "s=2; old=deleted");
  EXPECT_EQ(cookies, "old=1");
}

}  // namespace
}  // namespace vorrel
