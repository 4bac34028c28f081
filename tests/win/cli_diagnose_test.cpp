// vorrel-cli diagnose against probe windows of another process: one that
// will work, and ones that are hung, minimised, hidden or closed, with
// script lines on disabled and hidden children, outside the window, keys and
// a find-image line. A program of higher rights cannot be made under Wine;
// that rule is tested natively (Diagnosis.TheWindowItself).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_picture.h"
#include "diagnosis_output.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

std::wstring Handle(HWND window) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(window)); }

std::string WriteScript(const std::string& text) {
  const std::string path = Narrow(TempFilePath(L"vorrel-diagnose-script"));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, text, error)) << error;
  return path;
}

TEST(CliDiagnose, AWindowThatWillWorkExitsZero) {
  ProbeProcess probe(L"Diagnose clean probe");
  ASSERT_TRUE(probe.Ready());
  const CliResult r = RunCli(L"diagnose --hwnd " + Handle(probe.Hwnd("top")));
  EXPECT_EQ(r.exitCode, 0u) << r.out << r.err;
  EXPECT_EQ(r.out, "窗口【" + HandleText(probe.Hwnd("top")) + "】 Diagnose clean probe\n  没有发现问题\n\n"
                   "共检查了 1 个窗口，没有妨碍运行的问题\n");
  EXPECT_EQ(r.err, "");
}

TEST(CliDiagnose, EachLineAgainstTheWindowAndItsChildren) {
  ProbeProcess probe(L"Diagnose lines probe");
  ASSERT_TRUE(probe.Ready());
  const HWND top = probe.Hwnd("top");
  SetWindowPos(top, HWND_TOPMOST, 600, 420, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const std::string gradient = WriteTemplateFile(L"diagnose-gradient", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  const std::string wide = WriteTemplateFile(L"diagnose-wide", WriteBitmap24(MakeImage(401, 10)));
  ASSERT_TRUE(WaitForProbePicture(top, gradient)) << "the picture never showed";
  const Point found = ProbePictureInTop(20, 50);
  const std::string script = WriteScript(
      "鼠标左键单击,35,35\r\n"     // 1: the nested child
      "鼠标左键单击,250,30\r\n"    // 2: the disabled child
      "鼠标左键单击,250,100\r\n"   // 3: the hidden child
      "鼠标右键单击,450,10\r\n"    // 4: outside the 400 x 300 client area
      "\r\n"
      "找图," + gradient + ",不点击,0\r\n"  // 6
      "找图," + wide + ",不点击,0\r\n"      // 7
      "鼠标左键单击,20,175\r\n"    // 8: the edit field
      "键盘输入文本,你好\r\n");    // 9
  const CliResult r = RunCli(L"diagnose --script \"" + Widen(script) + L"\" --hwnd " + Handle(top));
  EXPECT_EQ(r.exitCode, 1u) << r.out << r.err;
  const std::string block = BlockOf(r.out, top, "\n");
  const std::string expected[] = {
      "窗口【" + HandleText(top) + "】 Diagnose lines probe\n",
      "  【提示】第1行 点击处：点 (35, 35) 的鼠标消息会送到 VorrelProbeChild\n",
      "  【妨碍】第2行 禁用：点 (250, 30) 处的控件 VorrelProbeChild 已禁用：鼠标消息会送到窗口本身，不会送到它\n",
      "  【妨碍】第3行 控件隐藏：点 (250, 100) 处的控件 VorrelProbeChild 已隐藏：鼠标消息会送到窗口本身，不会送到它\n",
      "  【妨碍】第4行 窗口外：点 (450, 10) 不在窗口的客户区（400×300）里：落不到窗口里\n",
      "  【提示】第6行 找得到：现在找得到 " + gradient + "，在 (" + std::to_string(found.x) + ", " +
          std::to_string(found.y) + ")\n",
      "  【妨碍】第7行 图片太大：图片 " + wide + " 有 401×10，比窗口的客户区（400×300）大：永远找不到\n",
      "  【提示】第8行 点击处：点 (20, 175) 的鼠标消息会送到 Edit\n",
      "  【提示】第9行 按键去向：按键会送到 Edit（可以输入文字）\n",
  };
  std::size_t at = 0;
  for (const std::string& line : expected) {
    const std::size_t next = block.find(line, at);
    EXPECT_NE(next, std::string::npos) << line << "\n" << block;
    if (next != std::string::npos) at = next + line.size();
  }
  EXPECT_EQ(r.out.substr(r.out.rfind("共检查了")), "共检查了 1 个窗口，其中 1 个有妨碍运行的问题\n");
  for (const std::string& path : {script, gradient, wide}) DeleteFileW(Widen(path).c_str());
}

TEST(CliDiagnose, HungMinimisedHiddenAndClosedWindows) {
  ProbeProcess hung(L"Diagnose hung probe"), minimised(L"Diagnose minimised probe"),
      hidden(L"Diagnose hidden probe"), closed(L"Diagnose closed probe");
  ASSERT_TRUE(hung.Ready() && minimised.Ready() && hidden.Ready() && closed.Ready());
  const HWND closedTop = closed.Hwnd("top");
  closed.Quit();
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(closedTop); }));
  ShowWindow(minimised.Hwnd("top"), SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(minimised.Hwnd("top")) != FALSE; }));
  ShowWindow(hidden.Hwnd("top"), SW_HIDE);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(hidden.Hwnd("top")); }));
  hung.Hang(8000);
  const std::string gradient = WriteTemplateFile(L"diagnose-min", WriteBitmap24(CutProbePicture(20, 50, 12, 8)));
  const std::string script = WriteScript("鼠标左键单击,20,20\r\n鼠标左键单击,420,20\r\n找图," + gradient +
                                         ",不点击,0\r\n键盘单个按键,A键,1\r\n");
  const CliResult r = RunCli(L"diagnose --script \"" + Widen(script) + L"\" --hwnd " + Handle(hung.Hwnd("top")) +
                             L" --hwnd " + Handle(minimised.Hwnd("top")) + L" --hwnd " +
                             Handle(hidden.Hwnd("top")) + L" --hwnd " + Handle(closedTop));
  EXPECT_EQ(r.exitCode, 1u) << r.out << r.err;

  const std::string hungBlock = BlockOf(r.out, hung.Hwnd("top"), "\n");
  EXPECT_TRUE(Holds(hungBlock, "  【妨碍】未响应：窗口 2 秒内没有回应")) << hungBlock;
  EXPECT_FALSE(Holds(hungBlock, "按键去向：")) << hungBlock;  // its controls are not asked
  EXPECT_FALSE(Holds(hungBlock, "找得到")) << hungBlock;      // nor is it captured

  const std::string minimisedBlock = BlockOf(r.out, minimised.Hwnd("top"), "\n");
  EXPECT_TRUE(Holds(minimisedBlock, "  【妨碍】最小化：窗口已最小化：消息照常送达，但截不到它的画面，找图行找不到任何图片\n"))
      << minimisedBlock;
  // Its points are measured against the client area it comes back with,
  // where the system tells it (Wine does not, for another process's
  // window: nothing is measured then), never against the minimised one.
  EXPECT_FALSE(Holds(minimisedBlock, "第1行 窗口外")) << minimisedBlock;
  EXPECT_FALSE(Holds(minimisedBlock, "图片太大")) << minimisedBlock;
  if (Holds(minimisedBlock, "第2行 窗口外")) {
    EXPECT_TRUE(Holds(minimisedBlock, "  【妨碍】第2行 窗口外：点 (420, 20) 不在窗口的客户区（400×300）里")) << minimisedBlock;
  }

  const std::string hiddenBlock = BlockOf(r.out, hidden.Hwnd("top"), "\n");
  EXPECT_TRUE(Holds(hiddenBlock, "  【提示】已隐藏：窗口已隐藏：")) << hiddenBlock;
  EXPECT_TRUE(Holds(hiddenBlock, "  【妨碍】第1行 无处接收：点 (20, 20) 处没有看得见、可用的窗口：这一行的鼠标消息不会送出\n"))
      << hiddenBlock;

  EXPECT_EQ(BlockOf(r.out, closedTop, "\n"), "窗口【" + HandleText(closedTop) +
                                                 "】\n"
                                                 "  【妨碍】不存在：没有这个窗口：它已经关闭，或者句柄不对\n");
  EXPECT_TRUE(Holds(r.out, "共检查了 4 个窗口，其中 4 个有妨碍运行的问题\n")) << r.out;
  for (const std::string& path : {script, gradient}) DeleteFileW(Widen(path).c_str());
}

TEST(CliDiagnose, ItCouldNotLookExitsTwo) {
  CliResult r = RunCli(L"diagnose --script tests\\data\\sample_script.txt");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_TRUE(Holds(r.err, "vorrel-cli: 要检查哪个窗口？请给出 --hwnd 或 --keyword\n用法：\n  vorrel-cli diagnose"))
      << r.err;
  r = RunCli(L"diagnose --hwnd 65536 --script tests\\data\\no-such-script.txt");
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_TRUE(Holds(r.err, "vorrel-cli: 无法读取脚本文件：tests\\data\\no-such-script.txt（")) << r.err;
  EXPECT_EQ(r.out, "");
  // A keyword that finds nothing is something in the way, not a failure to look.
  r = RunCli(L"diagnose --keyword \"no window has this title 7f3a\"");
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_TRUE(Holds(r.out, "关键字“no window has this title 7f3a”\n  【妨碍】不存在：")) << r.out;
}

}  // namespace
}  // namespace vorrel::testing
