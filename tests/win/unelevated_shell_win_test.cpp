// Links from the info document are opened by the desktop shell's own
// process, never with the program's administrator token. A stand-in for the
// shell records the route the program takes to it and the call it makes at
// its end; the real shell would start the browser there.
#include <windows.h>

#include <exdisp.h>
#include <gtest/gtest.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "base/wide_win32.h"
#include "engine/run_log.h"
#include "http_test_server.h"
#include "scoped_environment.h"
#include "shell/info_document_win32.h"
#include "shell/unelevated_shell_win32.h"
#include "ui/help/help_menu_win32.h"
#include "ui/main_window/main_window_win32.h"

// The shell's automation method, not the function of <shellapi.h> whose
// macro would rename it.
#undef ShellExecute

namespace vorrel::testing {
namespace {

#define NOT_USED(signature) \
  HRESULT STDMETHODCALLTYPE signature override { return E_NOTIMPL; }

// One object plays every part of the desktop shell the route passes: the
// window list, the desktop's browser and view, the view's background
// object and the shell's automation object. Each step is written down.
class FakeDesktopShell : public IShellWindows,
                         public IServiceProvider,
                         public IShellBrowser,
                         public IShellView,
                         public IShellFolderViewDual,
                         public IShellDispatch2 {
 public:
  std::vector<std::string> steps;
  std::vector<std::string> executed;  // file, verb, show
  bool hasDesktop = true;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IShellWindows) *out = static_cast<IShellWindows*>(this);
    if (iid == IID_IDispatch) *out = static_cast<IShellFolderViewDual*>(this);
    if (iid == IID_IServiceProvider) *out = static_cast<IServiceProvider*>(this);
    if (iid == IID_IShellFolderViewDual) *out = static_cast<IShellFolderViewDual*>(this);
    if (iid == IID_IShellDispatch2) *out = static_cast<IShellDispatch2*>(this);
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  ULONG references = 1;

  // IDispatch (of the window list, the background object and the shell)
  NOT_USED(GetTypeInfoCount(UINT*))
  NOT_USED(GetTypeInfo(UINT, LCID, ITypeInfo**))
  NOT_USED(GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*))
  NOT_USED(Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*))

  // IShellWindows
  HRESULT STDMETHODCALLTYPE FindWindowSW(VARIANT* location, VARIANT*, int windowClass, LONG* window, int options,
                                         IDispatch** found) override {
    steps.push_back("FindWindowSW location=" + std::to_string(location->vt == VT_I4 ? location->lVal : -1) +
                    " class=" + std::to_string(windowClass) + " options=" + std::to_string(options));
    *found = nullptr;
    if (!hasDesktop) return S_FALSE;
    *window = 1;
    *found = static_cast<IShellFolderViewDual*>(this);
    AddRef();
    return S_OK;
  }
  NOT_USED(get_Count(LONG*))
  NOT_USED(Item(VARIANT, IDispatch**))
  NOT_USED(_NewEnum(IUnknown**))
  NOT_USED(Register(IDispatch*, LONG, int, LONG*))
  NOT_USED(RegisterPending(LONG, VARIANT*, VARIANT*, int, LONG*))
  NOT_USED(Revoke(LONG))
  NOT_USED(OnNavigate(LONG, VARIANT*))
  NOT_USED(OnActivated(LONG, VARIANT_BOOL))
  NOT_USED(OnCreated(LONG, IUnknown*))
  NOT_USED(ProcessAttachDetach(VARIANT_BOOL))

  // IServiceProvider
  HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override {
    steps.push_back(std::string("QueryService top-level browser=") +
                    (service == SID_STopLevelBrowser && iid == IID_IShellBrowser ? "yes" : "no"));
    *out = static_cast<IShellBrowser*>(this);
    AddRef();
    return S_OK;
  }

  // IOleWindow (of the browser and the view)
  NOT_USED(GetWindow(HWND*))
  NOT_USED(ContextSensitiveHelp(WINBOOL))

  // IShellBrowser
  HRESULT STDMETHODCALLTYPE QueryActiveShellView(IShellView** view) override {
    steps.push_back("QueryActiveShellView");
    *view = this;
    AddRef();
    return S_OK;
  }
  NOT_USED(InsertMenusSB(HMENU, LPOLEMENUGROUPWIDTHS))
  NOT_USED(SetMenuSB(HMENU, HOLEMENU, HWND))
  NOT_USED(RemoveMenusSB(HMENU))
  NOT_USED(SetStatusTextSB(LPCWSTR))
  NOT_USED(EnableModelessSB(WINBOOL))
  NOT_USED(TranslateAcceleratorSB(MSG*, WORD))
  NOT_USED(BrowseObject(PCUIDLIST_RELATIVE, UINT))
  NOT_USED(GetViewStateStream(DWORD, IStream**))
  NOT_USED(GetControlWindow(UINT, HWND*))
  NOT_USED(SendControlMsg(UINT, UINT, WPARAM, LPARAM, LRESULT*))
  NOT_USED(OnViewWindowActive(IShellView*))
  NOT_USED(SetToolbarItems(LPTBBUTTONSB, UINT, UINT))

  // IShellView
  HRESULT STDMETHODCALLTYPE GetItemObject(UINT item, REFIID iid, void** out) override {
    steps.push_back(std::string("GetItemObject background=") +
                    (item == SVGIO_BACKGROUND && iid == IID_IDispatch ? "yes" : "no"));
    *out = static_cast<IShellFolderViewDual*>(this);
    AddRef();
    return S_OK;
  }
  NOT_USED(TranslateAccelerator(MSG*))
  NOT_USED(EnableModeless(WINBOOL))
  NOT_USED(UIActivate(UINT))
  NOT_USED(Refresh())
  NOT_USED(CreateViewWindow(IShellView*, LPCFOLDERSETTINGS, IShellBrowser*, RECT*, HWND*))
  NOT_USED(DestroyViewWindow())
  NOT_USED(GetCurrentInfo(LPFOLDERSETTINGS))
  NOT_USED(AddPropertySheetPages(DWORD, LPFNSVADDPROPSHEETPAGE, LPARAM))
  NOT_USED(SaveViewState())
  NOT_USED(SelectItem(PCUITEMID_CHILD, SVSIF))

  // IShellFolderViewDual and IShellDispatch
  HRESULT STDMETHODCALLTYPE get_Application(IDispatch** application) override {
    steps.push_back("get_Application");
    *application = static_cast<IShellDispatch2*>(this);
    AddRef();
    return S_OK;
  }
  NOT_USED(get_Parent(IDispatch**))
  NOT_USED(get_Folder(Folder**))
  NOT_USED(SelectedItems(FolderItems**))
  NOT_USED(get_FocusedItem(FolderItem**))
  NOT_USED(SelectItem(VARIANT*, int))
  NOT_USED(PopupItemMenu(FolderItem*, VARIANT, VARIANT, BSTR*))
  NOT_USED(get_Script(IDispatch**))
  NOT_USED(get_ViewOptions(LONG*))
  NOT_USED(NameSpace(VARIANT, Folder**))
  NOT_USED(BrowseForFolder(LONG, BSTR, LONG, VARIANT, Folder**))
  NOT_USED(Windows(IDispatch**))
  NOT_USED(Open(VARIANT))
  NOT_USED(Explore(VARIANT))
  NOT_USED(MinimizeAll())
  NOT_USED(UndoMinimizeALL())
  NOT_USED(FileRun())
  NOT_USED(CascadeWindows())
  NOT_USED(TileVertically())
  NOT_USED(TileHorizontally())
  NOT_USED(ShutdownWindows())
  NOT_USED(Suspend())
  NOT_USED(EjectPC())
  NOT_USED(SetTime())
  NOT_USED(TrayProperties())
  NOT_USED(Help())
  NOT_USED(FindFiles())
  NOT_USED(FindComputer())
  NOT_USED(RefreshMenu())
  NOT_USED(ControlPanelItem(BSTR))

  // IShellDispatch2
  HRESULT STDMETHODCALLTYPE ShellExecute(BSTR file, VARIANT, VARIANT, VARIANT verb, VARIANT show) override {
    steps.push_back("ShellExecute");
    executed.push_back(Narrow(file));
    executed.push_back(verb.vt == VT_BSTR ? Narrow(verb.bstrVal) : "?");
    executed.push_back(show.vt == VT_I4 ? std::to_string(show.lVal) : "?");
    return S_OK;
  }
  NOT_USED(IsRestricted(BSTR, BSTR, LONG*))
  NOT_USED(FindPrinter(BSTR, BSTR, BSTR))
  NOT_USED(GetSystemInformation(BSTR, VARIANT*))
  NOT_USED(ServiceStart(BSTR, VARIANT, VARIANT*))
  NOT_USED(ServiceStop(BSTR, VARIANT, VARIANT*))
  NOT_USED(IsServiceRunning(BSTR, VARIANT*))
  NOT_USED(CanStartStopService(BSTR, VARIANT*))
  NOT_USED(ShowBrowserBar(BSTR, VARIANT, VARIANT*))

  ShellWindowsSource Source() {
    return [this](IShellWindows** windows) {
      *windows = this;
      AddRef();
      return S_OK;
    };
  }
};

const std::vector<std::string> kRoute = {
    "FindWindowSW location=0 class=8 options=1",  // CSIDL_DESKTOP, SWC_DESKTOP, SWFO_NEEDDISPATCH
    "QueryService top-level browser=yes",
    "QueryActiveShellView",
    "GetItemObject background=yes",
    "get_Application",
    "ShellExecute",
};

TEST(UnelevatedShell, TheAdvertisementOpensThroughTheDesktopShell) {
  LoopbackHttpServer server(
      HttpResponse("HTTP/1.1 200 OK", "【广告开关】开【/广告开关】【广告链接】http://ad.example/页【/广告链接】"));
  ScopedEnvironment url(L"VORREL_INFO_URL", server.Url("/info.txt"));
  FakeDesktopShell shell;
  ShellLinkOpener opener(shell.Source());
  RunLog log;
  MainWindowHooks hooks;
  hooks.linkOpener = &opener;
  MainWindow window(log, hooks);
  ASSERT_TRUE(window.Create());
  window.CheckAdvertisement();
  EXPECT_EQ(shell.steps, kRoute);
  EXPECT_EQ(shell.executed, (std::vector<std::string>{"http://ad.example/页", "open", std::to_string(SW_SHOWNORMAL)}));
  EXPECT_EQ(shell.references, 1u) << "every reference taken is given back";
}

TEST(UnelevatedShell, WithoutADesktopShellOrForABadLinkNothingIsOpened) {
  FakeDesktopShell shell;
  shell.hasDesktop = false;
  ShellLinkOpener opener(shell.Source());
  EXPECT_FALSE(opener.TryOpen("http://ad.example/"));
  EXPECT_EQ(shell.steps, std::vector<std::string>{kRoute[0]});
  EXPECT_TRUE(shell.executed.empty());

  // No window list at all (no shell running, or it refuses).
  ShellLinkOpener noShell([](IShellWindows** windows) {
    *windows = nullptr;
    return REGDB_E_CLASSNOTREG;
  });
  EXPECT_FALSE(noShell.TryOpen("http://ad.example/"));

  FakeDesktopShell present;
  ShellLinkOpener checked(present.Source());
  for (const char* link : {"file:///C:/Windows/notepad.exe", "http://ad.example/\r\nx", "calc.exe", "http://"}) {
    EXPECT_FALSE(checked.TryOpen(link)) << link;
  }
  EXPECT_TRUE(present.steps.empty()) << "a bad link never reaches the shell";
  EXPECT_TRUE(checked.TryOpen("https://ok.example/"));
  EXPECT_EQ(present.steps, kRoute);
}

// Reads and closes the message box that shows an address instead.
struct AddressBoxReader {
  static inline std::string text;
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowW(L"#32770", L"打开网页");
    if (!box) return;
    text = WindowText(GetDlgItem(box, 0xFFFF));
    KillTimer(nullptr, id);
    SendMessageW(box, WM_COMMAND, IDOK, 0);
  }
};

TEST(UnelevatedShell, ATutorialThatCannotBeOpenedShowsItsAddress) {
  FakeDesktopShell shell;
  shell.hasDesktop = false;
  ShellLinkOpener opener(shell.Source());
  ScopedEnvironment tutorial(L"VORREL_TUTORIAL_URL", "http://t.example/tutorial.html");
  AddressBoxReader::text.clear();
  SetTimer(nullptr, 0, 50, &AddressBoxReader::OnTimer);
  HelpWindow help;
  OnHelpMenuItem(nullptr, HelpMenuItem::kVideoTutorial, InfoDocument{}, opener, help);
  EXPECT_EQ(AddressBoxReader::text, LinkNotOpenedText("http://t.example/tutorial.html"));
}

}  // namespace
}  // namespace vorrel::testing
