// The info document fetched from a server on this machine and shown where
// the program shows it: caption, advertisement, menu items, help window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "base/wide_win32.h"
#include "http_test_server.h"
#include "message_pump.h"
#include "probe_process.h"
#include "scoped_environment.h"
#include "shell/browser_watch_win32.h"
#include "shell/info_document_win32.h"
#include "ui/help/help_menu_win32.h"
#include "ui/help/help_window_layout.h"
#include "ui/help/help_window_win32.h"

namespace vorrel {
namespace {

using testing::HttpResponse;
using testing::LoopbackHttpServer;
using testing::ScopedEnvironment;

const std::string kDocument =
    "【标题后缀】官方网站 vorrel.example【/标题后缀】\r\n"
    "【版本号】QQ 12345【/版本号】\r\n"
    "【更新记录】V1.56\r\n修复若干问题【/更新记录】\r\n"
    "【免责声明】仅供学习【/免责声明】\r\n"
    "【操作说明】第一行<br>第二行<BR>同一行【/操作说明】\r\n"
    "【广告开关】开【/广告开关】【广告链接】http://ad.example/page【/广告链接】\r\n";

struct RecordingOpener : LinkOpener {
  std::vector<std::string> opened;
  void Open(const std::string& address) override { opened.push_back(address); }
};

std::string ClosedPortUrl() {
  return "http://127.0.0.1:" + std::to_string(testing::ClosedLoopbackPort()) + "/info.txt";
}

std::string WindowText(HWND window) {
  wchar_t text[4096];
  const int n = GetWindowTextW(window, text, 4096);
  return Narrow(std::wstring_view(text, n));
}

struct TestWindow {
  HWND handle = CreateWindowExW(0, L"STATIC", L"Vorrel【多线程】点击器 V1.56版", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ~TestWindow() { DestroyWindow(handle); }
};

TEST(InfoDocumentWindows, FetchReadsTheAddressFromTheEnvironmentAndRepairsBadBytes) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "【版本号】1.56\xFF【/版本号】"));
  ScopedEnvironment url(L"VORREL_INFO_URL", server.Url("/vorrel.txt"));
  EXPECT_EQ(InfoDocumentUrl(), server.Url("/vorrel.txt"));
  const InfoDocument document = FetchInfoDocument();
  EXPECT_EQ(document.text, "【版本号】1.56\xEF\xBF\xBD【/版本号】");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].rfind("GET /vorrel.txt HTTP/1.1\r\n", 0), 0u);
}

TEST(InfoDocumentWindows, DocumentOverFourMebibytesCountsAsMissing) {
  const size_t cap = InfoDocumentLimits().maxBodyBytes;
  EXPECT_GE(cap, 1u << 20);
  EXPECT_LE(cap, 8u << 20);
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", "【标题后缀】x【/标题后缀】" + std::string(cap, ' ')));
  ScopedEnvironment url(L"VORREL_INFO_URL", server.Url("/big.txt"));
  EXPECT_EQ(FetchInfoDocument().text, "");
}

TEST(InfoDocumentWindows, CaptionGetsItsSuffixAndTwoBlanksWithoutServer) {
  LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", kDocument));
  {
    ScopedEnvironment url(L"VORREL_INFO_URL", server.Url("/"));
    TestWindow window;
    ApplyTitleSuffix(window.handle, FetchInfoDocument());
    EXPECT_EQ(WindowText(window.handle), "Vorrel【多线程】点击器 V1.56版  官方网站 vorrel.example");
  }
  ScopedEnvironment url(L"VORREL_INFO_URL", ClosedPortUrl());
  TestWindow window;
  ApplyTitleSuffix(window.handle, FetchInfoDocument());
  EXPECT_EQ(WindowText(window.handle), "Vorrel【多线程】点击器 V1.56版  ");
}

TEST(InfoDocumentWindows, AdvertisementOpensOnlyForTheExactSwitchAndWebLinks) {
  struct Case {
    const char* sections;
    std::vector<std::string> opened;
  } cases[] = {
      {"【广告开关】开【/广告开关】【广告链接】http://ad.example/page【/广告链接】", {"http://ad.example/page"}},
      {"【广告开关】开【/广告开关】【广告链接】HTTPS://ad.example/【/广告链接】", {"HTTPS://ad.example/"}},
      {"【广告开关】开 【/广告开关】【广告链接】http://ad.example/【/广告链接】", {}},
      {"【广告开关】关【/广告开关】【广告链接】http://ad.example/【/广告链接】", {}},
      {"【广告开关】开【/广告开关】【广告链接】notepad.exe【/广告链接】", {}},
      {"【广告开关】开【/广告开关】", {}},
  };
  for (const auto& c : cases) {
    LoopbackHttpServer server(HttpResponse("HTTP/1.1 200 OK", c.sections));
    ScopedEnvironment url(L"VORREL_INFO_URL", server.Url("/"));
    RecordingOpener opener;
    AdvertisementCheck(FetchInfoDocument(), opener);
    EXPECT_EQ(opener.opened, c.opened) << c.sections;
  }
  ScopedEnvironment url(L"VORREL_INFO_URL", ClosedPortUrl());
  RecordingOpener opener;
  AdvertisementCheck(FetchInfoDocument(), opener);
  EXPECT_TRUE(opener.opened.empty());
}

// Reads and closes the message box a menu item shows: its modal loop
// dispatches this thread's timer.
struct MessageBoxReader {
  static inline std::wstring caption;
  static inline std::string text;
  static inline bool found = false;
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowW(L"#32770", caption.c_str());
    if (!box) return;
    found = true;
    text = WindowText(GetDlgItem(box, 0xFFFF));
    KillTimer(nullptr, id);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }
};

TEST(InfoDocumentWindows, MenuItemsShowTheirSectionsInMessageBoxes) {
  const InfoDocument document{kDocument};
  struct Case {
    HelpMenuItem item;
    const wchar_t* caption;
    const char* text;
  } cases[] = {
      {HelpMenuItem::kContact, L"联系方式", "QQ 12345"},
      {HelpMenuItem::kUpdateLog, L"更新记录", "V1.56\r\n修复若干问题"},
      {HelpMenuItem::kDisclaimer, L"免责声明", "仅供学习"},
  };
  for (const auto& c : cases) {
    MessageBoxReader::caption = c.caption;
    MessageBoxReader::found = false;
    MessageBoxReader::text.clear();
    SetTimer(nullptr, 0, 50, &MessageBoxReader::OnTimer);
    RecordingOpener opener;
    HelpWindow help;
    OnHelpMenuItem(nullptr, c.item, document, opener, help);
    EXPECT_TRUE(MessageBoxReader::found);
    // The static control of a message box may show CR LF as it was given.
    EXPECT_EQ(MessageBoxReader::text, c.text);
    EXPECT_TRUE(opener.opened.empty());
  }
}

TEST(InfoDocumentWindows, VideoTutorialOpensTheTutorialPage) {
  ScopedEnvironment tutorial(L"VORREL_TUTORIAL_URL", "http://127.0.0.1:1/tutorial.html");
  RecordingOpener opener;
  HelpWindow help;
  OnHelpMenuItem(nullptr, HelpMenuItem::kVideoTutorial, InfoDocument{}, opener, help);
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://127.0.0.1:1/tutorial.html"});
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void TearDown() override { help_.Close(); }
  ScopedEnvironment tutorial_{L"VORREL_TUTORIAL_URL", "http://127.0.0.1:1/tutorial.html"};
  RecordingOpener opener_;
  HelpWindow help_;
};

TEST_F(HelpWindowTest, OpensWithItsControlsAndTheHelpText) {
  OnHelpMenuItem(nullptr, HelpMenuItem::kInstructions, InfoDocument{kDocument}, opener_, help_);
  HWND window = help_.Handle();
  ASSERT_TRUE(window);
  EXPECT_EQ(WindowText(window), "Vorrel点击器帮助文档");
  RECT rect;
  GetWindowRect(window, &rect);
  const UINT dpi = GetDpiForWindow(window);
  EXPECT_EQ(rect.left, MulDiv(50, dpi, 96));
  EXPECT_EQ(rect.right - rect.left, MulDiv(550, dpi, 96));
  EXPECT_EQ(rect.bottom - rect.top, MulDiv(400, dpi, 96));

  const struct {
    help_window::ControlId id;
    const wchar_t* windowClass;
    const char* text;
  } expected[] = {
      {help_window::kTitleLabel, L"Static", "Vorrel点击器操作说明"},
      {help_window::kHelpTextBox, L"Edit", "第一行\r\n第二行<BR>同一行"},
      {help_window::kTutorialLabel, L"Static", "【更多帮助请看视频教程】"},
  };
  for (const auto& e : expected) {
    HWND control = GetDlgItem(window, e.id);
    ASSERT_TRUE(control) << e.id;
    wchar_t className[64];
    GetClassNameW(control, className, 64);
    EXPECT_EQ(_wcsicmp(className, e.windowClass), 0) << e.id;
    EXPECT_EQ(WindowText(control), e.text);
    const LayoutRow& row = *FindRow(help_window::Layout(), e.id);
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, MulDiv(row.place.left, dpi, 96));
    EXPECT_EQ(r.top, MulDiv(row.place.top, dpi, 96));
    EXPECT_EQ(r.right - r.left, MulDiv(row.place.width, dpi, 96));
  }
  // A text to read: read-only, its lines wrap at the box's edge, and it
  // scrolls up and down only.
  const LONG textStyle = GetWindowLongW(GetDlgItem(window, help_window::kHelpTextBox), GWL_STYLE);
  EXPECT_TRUE(textStyle & ES_READONLY);
  EXPECT_TRUE(textStyle & ES_MULTILINE);
  EXPECT_TRUE(textStyle & WS_VSCROLL);
  EXPECT_FALSE(textStyle & (ES_AUTOHSCROLL | WS_HSCROLL));
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(HelpWindowTest, ClickOnTheWindowClosesIt) {
  HWND window = help_.Show(nullptr, "text", opener_, TutorialPageUrl());
  ASSERT_TRUE(IsWindow(window));
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(help_.Handle(), nullptr);
  EXPECT_TRUE(opener_.opened.empty());
}

TEST_F(HelpWindowTest, ClickOnTheTutorialLineOpensTheTutorialAndCloses) {
  HWND window = help_.Show(nullptr, "text", opener_, TutorialPageUrl());
  HWND label = GetDlgItem(window, help_window::kTutorialLabel);
  SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(opener_.opened, std::vector<std::string>{"http://127.0.0.1:1/tutorial.html"});
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(HelpWindowTest, ShowsTheProgramsIcon) {
  HWND window = help_.Show(nullptr, "text", opener_, TutorialPageUrl());
  ASSERT_TRUE(window);
  const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  ASSERT_NE(icon, nullptr) << "the test program carries the program's resources";
  EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)), icon);
}

// Hands the address on and cannot know whether a browser started, as the
// desktop shell does; `browser` is what a browser that starts would do.
struct HandingOnOpener : LinkOpener {
  std::vector<std::string> opened;
  std::function<void()> browser;
  void Open(const std::string& address) override {
    opened.push_back(address);
    if (browser) browser();
  }
  bool KnowsItOpened() const override { return false; }
};

// Reads and closes every "打开网页" box that comes up while it lives.
class AddressBoxes {
 public:
  AddressBoxes() {
    texts.clear();
    timer_ = SetTimer(nullptr, 0, 50, &OnTimer);
  }
  ~AddressBoxes() { KillTimer(nullptr, timer_); }
  static inline std::vector<std::string> texts;

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", L"打开网页");
    if (!box) return;
    texts.push_back(WindowText(GetDlgItem(box, 0xFFFF)));
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }
  UINT_PTR timer_;
};

// A window of this program that owns the help window, as the main window
// does: the help window gone, it comes to the front again.
struct OwnerWindow {
  OwnerWindow()
      : hwnd(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr)) {}
  ~OwnerWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

void ClickTheTutorialLine(HWND helpWindow) {
  HWND label = GetDlgItem(helpWindow, help_window::kTutorialLabel);
  SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// The link handed on and no browser came up (under Wine, with no browser
// installed, the desktop shell takes the address and nothing opens): the
// help window is gone, so a box says so, with the address to copy.
TEST_F(HelpWindowTest, ATutorialLinkThatOpensNothingSaysSoWithTheAddress) {
  HandingOnOpener opener;
  AddressBoxes boxes;
  OwnerWindow owner;
  HWND window = help_.Show(owner.hwnd, "text", opener, TutorialPageUrl());
  ClickTheTutorialLine(window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(opener.opened, std::vector<std::string>{"http://127.0.0.1:1/tutorial.html"});
  ASSERT_TRUE(testing::PumpUntil([] { return !AddressBoxes::texts.empty(); }, kBrowserWaitMs + 10000));
  EXPECT_EQ(AddressBoxes::texts, std::vector<std::string>{LinkNotSeenText("http://127.0.0.1:1/tutorial.html")});
  EXPECT_NE(AddressBoxes::texts[0].find("http://127.0.0.1:1/tutorial.html"), std::string::npos);
}

// A browser that comes to the front ends the watch: no box.
TEST_F(HelpWindowTest, ABrowserThatComesUpEndsTheWatch) {
  testing::ProbeProcess browser(L"Browser stand-in");
  ASSERT_TRUE(browser.Ready());
  HandingOnOpener opener;
  opener.browser = [&] { SetForegroundWindow(browser.Hwnd("top")); };
  AddressBoxes boxes;
  OwnerWindow owner;
  HWND window = help_.Show(owner.hwnd, "text", opener, TutorialPageUrl());
  ClickTheTutorialLine(window);
  testing::PumpFor(kBrowserWaitMs + 1500);
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(AddressBoxes::texts.empty()) << AddressBoxes::texts.front();
}

TEST_F(HelpWindowTest, AskingAgainReusesTheOpenWindowWithTheNewText) {
  HWND first = help_.Show(nullptr, "one", opener_, TutorialPageUrl());
  HWND second = help_.Show(nullptr, "two", opener_, TutorialPageUrl());
  EXPECT_EQ(first, second);
  EXPECT_EQ(WindowText(GetDlgItem(second, help_window::kHelpTextBox)), "two");
}

// Without the document the help window says why, and still offers the
// tutorial (its line, and the address in the text).
TEST_F(HelpWindowTest, NoServerSaysWhyInTheTextBox) {
  ScopedEnvironment url(L"VORREL_INFO_URL", ClosedPortUrl());
  OnHelpMenuItem(nullptr, HelpMenuItem::kInstructions, opener_, help_);
  HWND window = help_.Handle();
  ASSERT_TRUE(window);
  EXPECT_EQ(WindowText(GetDlgItem(window, help_window::kHelpTextBox)),
            "无法获取说明文档：连不上服务器（没有网络连接，或服务器没有开）。\r\n请检查网络连接，稍后再试。"
            "\r\n\r\n视频教程的地址：\r\nhttp://127.0.0.1:1/tutorial.html");
  EXPECT_EQ(WindowText(GetDlgItem(window, help_window::kTutorialLabel)), "【更多帮助请看视频教程】");
}

// The message-box items say why there is nothing to show: no server, a
// server that never answers, an error page, an empty answer.
TEST(InfoDocumentWindows, MenuItemsWithoutADocumentSayWhy) {
  LoopbackHttpServer silent("", LoopbackHttpServer::Mode::kNeverAnswer);
  LoopbackHttpServer missing(HttpResponse("HTTP/1.1 404 Not Found", "no such page"));
  LoopbackHttpServer empty(HttpResponse("HTTP/1.1 200 OK", ""));
  const struct {
    std::string url;
    std::string why;
  } cases[] = {
      {ClosedPortUrl(), "连不上服务器（没有网络连接，或服务器没有开）"},
      {silent.Url("/info.txt"), "连接超时（服务器在规定时间内没有回答）"},
      {missing.Url("/info.txt"), "服务器回答错误（HTTP 404）"},
      {empty.Url("/info.txt"), "服务器发来的文档是空的"},
  };
  for (const auto& c : cases) {
    ScopedEnvironment url(L"VORREL_INFO_URL", c.url);
    MessageBoxReader::caption = L"更新记录";
    MessageBoxReader::found = false;
    MessageBoxReader::text.clear();
    SetTimer(nullptr, 0, 50, &MessageBoxReader::OnTimer);
    RecordingOpener opener;
    HelpWindow help;
    OnHelpMenuItem(nullptr, HelpMenuItem::kUpdateLog, opener, help);
    EXPECT_TRUE(MessageBoxReader::found) << c.why;
    EXPECT_EQ(MessageBoxReader::text, "无法获取说明文档：" + c.why + "。\r\n请检查网络连接，稍后再试。");
  }
}

// Start-up fetches the document once for the caption and the advertisement.
// With no server reachable that must stay quick; the times are printed for
// the record, the bound here is generous for a shared machine.
TEST(InfoDocumentWindows, StartUpFetchWithoutServerStaysQuick) {
  struct Case {
    const char* what;
    std::string url;
  };
  LoopbackHttpServer silent("", LoopbackHttpServer::Mode::kNeverAnswer);
  const Case cases[] = {{"closed port", ClosedPortUrl()}, {"silent server", silent.Url("/info.txt")}};
  for (const Case& c : cases) {
    ScopedEnvironment url(L"VORREL_INFO_URL", c.url);
    TestWindow window;
    RecordingOpener opener;
    const ULONGLONG start = GetTickCount64();
    const InfoDocument document = FetchInfoDocument();
    ApplyTitleSuffix(window.handle, document);
    AdvertisementCheck(document, opener);
    const ULONGLONG elapsed = GetTickCount64() - start;
    std::printf("start-up fetch, %s: %llu ms\n", c.what, elapsed);
    EXPECT_LT(elapsed, 6000u) << c.what;
    EXPECT_TRUE(WindowText(window.handle).ends_with("  "));
    EXPECT_TRUE(opener.opened.empty());
  }
}

}  // namespace
}  // namespace vorrel
