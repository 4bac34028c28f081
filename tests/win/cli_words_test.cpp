// vorrel-cli speaks its users' language: its help, every error it can be
// driven into and its reports hold no English word but the names a user
// types (commands, options) and writes (keys, encodings, picture formats),
// and the lines meant for scripts ("not found").
#include <windows.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "automation/image/bitmap_file.h"
#include "base/file_io.h"
#include "base/text_codec.h"
#include "base/wide_win32.h"
#include "cli_process.h"
#include "probe_picture.h"
#include "probe_process.h"

namespace vorrel::testing {
namespace {

// Words of two or more ASCII letters a runner text may hold besides
// commands and options: what the program writes the same way (key and
// modifier names, encodings, line ends, picture formats, the list's "ID",
// the placeholders <Tab>, RRGGBB and a colour pattern's dx:dy and -DDDDDD,
// as a script writes them) and its own name.
const std::set<std::string> kKeptWords = {"check", "run",  "record", "find", "findimage", "findcolor", "diagnose",
                                          "sync",  "help", "Vorrel", "Ctrl", "Shift",     "Alt",       "UTF",
                                          "BOM",   "GBK",  "CR",     "LF",   "BMP",       "PNG",       "JPEG",
                                          "ID",    "Tab",  "RRGGBB", "dx",   "dy",        "DDDDDD"};

// The English words left in `text` once the option names, the two programs'
// file names, the finds' answer for scripts ("not found") and the texts the
// user gave it (paths, script text) are taken out.
std::vector<std::string> EnglishWords(std::string text, const std::vector<std::string>& given) {
  for (const std::string& g : given) {
    for (size_t at; !g.empty() && (at = text.find(g)) != std::string::npos;) text.erase(at, g.size());
  }
  text = std::regex_replace(text, std::regex("--?[a-z][a-z-]*|vorrel-cli|vorrel\\.exe|not found"), " ");
  std::vector<std::string> found;
  const std::regex word("[A-Za-z]{2,}");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it) {
    if (!kKeptWords.contains(it->str())) found.push_back(it->str());
  }
  return found;
}

std::string WriteFile(const wchar_t* stem, const std::string& bytes) {
  const std::string path = Narrow(TempFilePath(stem));
  std::string error;
  EXPECT_TRUE(WriteWholeFile(path, bytes, error)) << error;
  return path;
}
std::wstring Q(const std::string& path) { return L"\"" + Widen(path) + L"\""; }

TEST(CliWords, NoMessageOfTheRunnerIsInEnglish) {
  ProbeProcess probe(L"语言检查窗口");
  ASSERT_TRUE(probe.Ready());
  const std::wstring window = std::to_wstring(reinterpret_cast<intptr_t>(probe.Hwnd("top")));
  const std::string good = WriteFile(L"words-good", Utf8ToCp936("鼠标中键上滚\r\n"));
  const std::string blank = WriteFile(L"words-blank", "\r\n \r\n");
  // Every finding check and the check before a run can give.
  const std::string warned =
      WriteFile(L"words-warned",
                Utf8ToCp936("鼠标左建单击,1,1\r\n鼠标左键单击,甲,乙,丙\r\n鼠标左键单击,1\r\n"
                            "键盘单个按键,某键,两\r\n键盘组合按键,控制键某键\r\n延时,-5,天\r\n延时,甲,秒钟\r\n"
                            "找图,,左键单击,7,\r\n找图,无此图片.bmp,左键单击,上,\r\n"
                            "键盘输入文本,你好,再见\r\n键盘输入字符,{参数2}\r\n\r\n"));
  // What keeps a script from running, and the findings of its waits,
  // colours, labels and jumps.
  const std::string flow =
      WriteFile(L"words-flow", Utf8ToCp936("标签,开始\r\n标签,开始\r\n跳转,无\r\n跳转,开始,-1\r\n标签,,\r\n"
                                           "找色,9,0,1,9999,C81E1E,不点击\r\n找色,甲,0,9,9,C81E1E,不点击\r\n"
                                           "找色,0,0,9,9,C81E1G,不点击\r\n找图,无此图片.bmp,点击,0,-20\r\n"
                                           "找图,无此图片.bmp,左键单击,0,两秒\r\n延时,5~1,秒钟\r\n"));
  const std::string garbage = WriteFile(L"words-garbage", std::string(200, 'x'));
  const std::string wide = WriteTemplateFile(L"words-wide", WriteBitmap24(MakeImage(2000, 10)));
  Image noise = MakeImage(6, 5);
  for (size_t i = 0; i < noise.pixels.size(); ++i) noise.pixels[i] = static_cast<std::uint8_t>(i * 97 % 251);
  const std::string absent = WriteTemplateFile(L"words-absent", WriteBitmap24(noise));
  const std::string missing = Narrow(TempFilePath(L"words-missing"));
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::string folder = Narrow(temp);
  folder.pop_back();  // the trailing backslash

  struct Case {
    std::wstring args;
    DWORD exitCode;
    std::string says;  // a piece of what it writes, to show the case reached its path
  } cases[] = {
      {L"help", 0, "用法："},
      {L"/?", 0, "给脚本读取的输出"},
      {L"check --help", 0, "check 脚本文件"},
      {L"run --help", 0, "--loops 次数"},
      {L"record --help", 0, "--seconds 秒数"},
      {L"find --help", 0, "find 关键字"},
      {L"diagnose --help", 0, "--script 脚本文件"},
      {L"findimage --help", 0, "--similarity 相似度"},
      {L"findcolor --help", 0, "--colour 颜色"},
      {L"sync --help", 0, "--leader 句柄"},
      {L"sync", 2, "--leader 句柄"},
      {L"sync --leader 1", 2, "同步到哪些窗口"},
      {L"sync --leader 1 --hwnd 2 --seconds 零", 2, "秒数"},
      {L"sync --leader 1 --hwnd 2 --fast", 2, "未知的选项"},
      {L"--trace", 2, "跟踪文件"},
      {L"", 2, "没有给出命令"},
      {L"frobnicate", 2, "没有这个命令"},
      {L"check", 2, "check 要给出一个脚本文件"},
      {L"check " + Q(missing), 2, "无法读取脚本文件"},
      {L"check " + Q(folder), 2, "这是文件夹"},
      {L"check " + Q(warned), 1, "个警告"},
      {L"check " + Q(good), 0, "共 1 个动作"},
      {L"check " + Q(flow), 1, "个错误（脚本不能运行）"},
      {L"run", 2, "run 要给出脚本文件"},
      {L"run " + Q(good) + L" --loops", 2, "后面缺少值"},
      {L"run " + Q(good) + L" --loops x", 2, "要写整数"},
      {L"run " + Q(good) + L" --loops 0", 2, "一遍也不会执行"},
      {L"run " + Q(good) + L" --loops 2 --endless", 2, "只能用一个"},
      {L"run " + Q(good) + L" " + Q(blank), 2, "只能给一个脚本文件"},
      {L"run " + Q(good) + L" --fast", 2, "未知的选项"},
      {L"run " + Q(good) + L" --keyword \"\"", 2, "--all-windows"},
      {L"run " + Q(good) + L" --hwnd 0x12", 2, "十进制"},
      {L"run " + Q(good), 2, "要在哪些窗口上运行"},
      {L"run " + Q(missing) + L" --hwnd " + window, 2, "无法读取脚本文件"},
      {L"run " + Q(blank) + L" --hwnd " + window, 2, "脚本里没有动作"},
      {L"run " + Q(good) + L" --keyword 没有这个标题的窗口", 2, "没有标题含有"},
      {L"run " + Q(good) + L" --hwnd 123456789", 2, "不存在"},
      {L"run " + Q(good) + L" --hwnd " + window + L" --values " + Q(missing), 2, "无法读取参数文件"},
      {L"run " + Q(warned) + L" --hwnd " + window + L" --strict", 1, "没有开始"},
      {L"run " + Q(flow) + L" --hwnd " + window, 2, "脚本有错误"},
      {L"run " + Q(good) + L" --hwnd " + window + L" --keyword 没有这个标题的窗口", 0, "执行完成了"},
      {L"record", 2, "要录制哪个窗口"},
      {L"record --hwnd 1 --hwnd 2", 2, "只能给一次"},
      {L"record --hwnd 1 --seconds 0", 2, "秒数"},
      {L"record --hwnd 1 --out", 2, "后面缺少值"},
      {L"record --hwnd 1 --out \"\"", 2, "后面缺少文件名"},
      {L"record --keyword \"\"", 2, "窗口标题中的文字"},
      {L"record --hwnd 123456789", 2, "不存在"},
      {L"record --keyword 没有这个标题的窗口", 2, "没有标题含有"},
      {L"find", 2, "find 要给出一个关键字"},
      {L"find 没有这个标题的窗口", 1, "没有标题含有"},
      {L"find 语言检查窗口", 0, "语言检查窗口"},
      {L"findimage", 2, "findimage 要给出"},
      {L"findimage --hwnd 1 --bmp a.bmp --direction 9", 2, "0、1、2或3"},
      {L"findimage --hwnd 1 --bmp a.bmp --similarity 2", 2, "大于0"},
      {L"findimage --hwnd 1 --bmp a.bmp --deviation 12", 2, "六位十六进制数"},
      {L"findimage --hwnd 1 --bmp a.bmp --colour 000000", 2, "未知的选项"},
      {L"findimage --hwnd 123456789 --bmp " + Q(absent), 2, "绑定窗口失败"},
      {L"findimage --hwnd " + window + L" --bmp " + Q(garbage), 1, "不是系统能读的图片格式"},
      {L"findimage --hwnd " + window + L" --bmp " + Q(wide), 1, "比窗口的客户区"},
      {L"findimage --hwnd " + window + L" --bmp " + Q(missing), 1, "无法读取图片文件"},
      {L"findimage --hwnd " + window + L" --bmp " + Q(absent), 1, "not found"},
      {L"findimage --hwnd 1 --bmp a.bmp --wait 两秒", 2, "毫秒"},
      {L"findimage --hwnd " + window + L" --bmp " + Q(absent) + L" --wait 200", 1, "not found"},
      {L"findcolor", 2, "findcolor 要给出"},
      {L"findcolor --hwnd 1 --colour", 2, "后面缺少值"},
      {L"findcolor --hwnd 0x12 --colour 000000", 2, "十进制"},
      {L"findcolor --hwnd 1 --colour 00000G", 2, "写得不对"},
      {L"findcolor --hwnd 1 --colour 000000 --rect 1,2,3", 2, "左,上,右,下"},
      {L"findcolor --hwnd 1 --colour 000000 --wait 两秒", 2, "毫秒"},
      {L"findcolor --hwnd 1 --colour 000000 --color 1", 2, "未知的选项"},
      {L"findcolor --hwnd 123456789 --colour 000000", 2, "绑定窗口失败"},
      {L"findcolor --hwnd " + window + L" --colour 000000 --rect 5000,5000,5010,5010", 1, "不在窗口客户区内"},
      {L"diagnose", 2, "要检查哪个窗口"},
      {L"diagnose --hwnd 1 " + Q(good), 2, "多余的参数"},
      {L"diagnose --hwnd 123456789", 1, "不存在"},
      {L"diagnose --keyword 没有这个标题的窗口", 1, "没有标题含有"},
      {L"diagnose --hwnd " + window + L" --script " + Q(missing), 2, "无法读取脚本文件"},
      {L"diagnose --hwnd " + window + L" --values " + Q(missing), 2, "无法读取参数文件"},
      {L"diagnose --hwnd " + window + L" --script " + Q(good), 0, "没有妨碍运行的问题"},
  };
  const std::vector<std::string> given = {good,    blank,        warned,   flow,     garbage,
                                          wide,    absent,       missing,  folder,   "无此图片.bmp",
                                          "a.bmp", "frobnicate", "C81E1E", "C81E1G", "00000G"};
  for (const Case& c : cases) {
    const CliResult r = RunCli(c.args);
    const std::string said = r.out + r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << Narrow(c.args) << "\n" << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << Narrow(c.args) << "\n" << said;
    EXPECT_EQ(EnglishWords(said, given), std::vector<std::string>{}) << Narrow(c.args) << "\n" << said;
  }
  for (const std::string& path : {good, blank, warned, flow, garbage, wide, absent}) DeleteFileW(Widen(path).c_str());
}

}  // namespace
}  // namespace vorrel::testing
