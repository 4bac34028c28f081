// Saving the action area under the name the file dialog returned: ".txt" is
// added after the dialog, so replacing a file of that final name is asked
// about here (the dialog asked about the name it returned).
#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "message_pump.h"
#include "probe_process.h"
#include "ui/main_window/main_window_win32.h"
#include "ui/main_window/main_window_layout.h"

namespace vorrel::testing {
namespace {

class ScriptSave : public ::testing::Test {
 protected:
  void SetUp() override {
    MainWindowHooks hooks;
    hooks.showMessage = [this](const std::string& text, const std::string&, UINT) { shown_.push_back(text); };
    hooks.askFile = [this](HWND, bool, std::string& path) {
      if (answers_.empty()) return false;
      path = answers_.front();
      answers_.pop_front();
      return true;
    };
    hooks.confirmReplace = [this](const std::string& path) {
      questions_.push_back(path);
      return replace_;
    };
    window_ = std::make_unique<MainWindow>(log_, hooks);
    ASSERT_TRUE(window_->Create());
  }
  void Save(const std::string& answer) {
    answers_ = {answer};
    SendMessageW(window_->Control(kSaveScriptButton), BM_CLICK, 0, 0);
  }
  static std::string Read(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(ReadWholeFile(path, bytes, error)) << error;
    return bytes;
  }

  RunLog log_;
  std::unique_ptr<MainWindow> window_;
  std::deque<std::string> answers_;
  std::vector<std::string> shown_;
  std::vector<std::string> questions_;
  bool replace_ = false;
};

TEST_F(ScriptSave, ANameThatGetsTxtAfterTheDialogAsksBeforeReplacingThatFile) {
  const std::string stem = Narrow(TempFilePath(L"gui-final-name"));
  std::string error;
  ASSERT_TRUE(WriteWholeFile(stem + ".txt", "old", error));
  window_->Script().SetActionText("延时,1,秒钟");
  Save(stem);
  EXPECT_EQ(questions_, std::vector<std::string>{stem + ".txt"});
  EXPECT_EQ(Read(stem + ".txt"), "old") << "answered no: the file stays";

  replace_ = true;
  Save(stem);
  EXPECT_EQ(Read(stem + ".txt"), Utf8ToCp936("延时,1,秒钟"));

  // The name the dialog returned (it asked already), and a name whose final
  // file does not exist yet: no question.
  Save(stem + ".txt");
  const std::string fresh = Narrow(TempFilePath(L"gui-final-fresh"));
  Save(fresh);
  EXPECT_EQ(Read(fresh + ".txt"), Utf8ToCp936("延时,1,秒钟"));
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_TRUE(shown_.empty());
  DeleteFileW(Widen(stem + ".txt").c_str());
  DeleteFileW(Widen(fresh + ".txt").c_str());
}

}  // namespace
}  // namespace vorrel::testing
