#include "shell/http_url.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

TEST(HttpUrl, HostPortAndPathOfEachFormOfAddress) {
  struct Case {
    const char* url;
    const char* host;
    int port;
    const char* path;
    bool secure;
  } cases[] = {
      {"http://example.com/a/b.txt", "example.com", 80, "/a/b.txt", false},
      {"example.com/info.txt", "example.com", 80, "/info.txt", false},  // no scheme: plain HTTP
      {"example.com", "example.com", 80, "/", false},
      {"http://Example.COM", "example.com", 80, "/", false},  // host only
      {"http://example.com/", "example.com", 80, "/", false},
      {"http://127.0.0.1:8080/x?a=1&B=2", "127.0.0.1", 8080, "/x?a=1&B=2", false},  // query kept
      {"HTTPS://Secure.example.com/Path", "secure.example.com", 443, "/Path", true},
      {"https://h:8443", "h", 8443, "/", true},
      {"http://h/Dir/File.TXT", "h", 80, "/Dir/File.TXT", false},  // path in the caller's case
      {"http://h?q=1", "h", 80, "/?q=1", false},
      {"http://h/page#part", "h", 80, "/page", false},
      // A host that also occurs in the scheme or the query is still the host.
      {"http://h/p", "h", 80, "/p", false},
      {"site.com/?next=http://other.com/x", "site.com", 80, "/?next=http://other.com/x", false},
      {"http://h:/", "h", 0, "/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlPath(c.url), c.path);
    EXPECT_EQ(UrlIsSecure(c.url), c.secure);
  }
}

}  // namespace
}  // namespace vorrel
