#include "cli/usage.h"

#include "vorrel_version.h"

namespace vorrel {
namespace {

struct CommandHelp {
  const char* name;
  const char* synopsis;
  const char* what;
  const char* options;  // one line per option, already indented
};

// Option names and command words stay as typed; what the user fills in is
// named in Chinese. Descriptions start at column 22 (a Chinese character is
// two columns wide in a console).
constexpr CommandHelp kCommands[] = {
    {"check", "vorrel-cli check 脚本文件",
     "逐行显示运行时会怎样执行脚本文件里的每一行；每一行都是没有问题的动作时退出码为 0，\n"
     "    有一行不会执行、有警告或有错误时为 1，无法读取文件时为 2",
     ""},
    {"run",
     "vorrel-cli run 脚本文件 [--keyword 关键字]... [--all-windows] [--hwnd 句柄]...\n"
     "                      [--loops 次数 | --endless] [--no-key-state] [--values 参数文件] [--strict]",
     "把脚本执行到窗口里，每个窗口一个线程（最多 88 个），日志写到标准输出；\n"
     "    开始之前先像 check 一样检查脚本，并按每个窗口的参数读取脚本用到的每个图片文件：\n"
     "    检查到的问题写到标准错误，每个一行，然后照常开始",
     "    --keyword 关键字  标题含有这段文字的每个窗口（不分大小写）；可以给多次\n"
     "    --all-windows     允许 --keyword \"\"，即所有有标题的窗口\n"
     "    --hwnd 句柄       窗口句柄是这个十进制数的窗口；可以给多次\n"
     "    --loops 次数      循环次数：脚本执行几遍，1 或更大（默认 1）\n"
     "    --endless         无限次数：一遍又一遍地执行，直到按 Ctrl+C\n"
     "    --no-key-state    按住的 Ctrl、Shift、Alt 不写进目标窗口线程的按键状态\n"
     "                      （组合按键就只在只看消息的程序里起作用）\n"
     "    --values 参数文件 每个窗口各自的 {参数1}..{参数9}：每个目标窗口一行，先按 --hwnd\n"
     "                      的顺序，再按各个 --keyword 找到的窗口（find 列出的顺序）；各项用\n"
     "                      Tab 隔开（UTF-16 或带 BOM 的 UTF-8、UTF-8、GBK 编码都可以）\n"
     "    --strict          检查到任何问题就不开始（退出码 1）\n"
     "    运行中某个窗口做不到的事（读不了的图片、截不到画面的窗口）写一行日志，同时在标准错误\n"
     "    写一行，每个文件或每一行、每个窗口只写一次。\n"
     "    按一次 Ctrl+C：各窗口做完这一遍后结束；按两次：松开按住的键和鼠标键，立即结束。\n"
     "    退出码：每一遍都做完为 0，按了 Ctrl+C 为 130，--strict 不肯开始为 1，\n"
     "    用法不对、脚本不能用或没有目标窗口为 2"},
    {"record", "vorrel-cli record (--hwnd 句柄 | --keyword 关键字) [--seconds 秒数] [--out 文件] [--no-delays]",
     "把在一个窗口里做的点击、滚轮和按键录制成脚本（GBK 编码，CR LF 换行）；\n"
     "    录到脚本时退出码为 0，什么也没录到为 1，用法不对或没有这个窗口为 2",
     "    --hwnd 句柄       窗口句柄是这个十进制数的窗口\n"
     "    --keyword 关键字  标题含有这段文字的第一个窗口（不分大小写）\n"
     "    --seconds 秒数    录制这么多秒后结束（默认：按 Ctrl+C 或窗口关闭时结束）\n"
     "    --out 文件        把脚本写到这个文件，而不是标准输出\n"
     "    --no-delays       不录动作之间的停顿"},
    {"sync", "vorrel-cli sync --leader 句柄 (--hwnd 句柄... | --keyword 关键字) [--seconds 秒数] [--proportional]",
     "同步操作：在主窗口里的点击、双击、拖动、滚轮、按键、组合键和输入的文字，同时在后台发给其他窗口\n"
     "    （点击到同一个客户区坐标下的子窗口，按键和文字到各窗口接收输入的地方）；按 Ctrl+C、到了秒数\n"
     "    或主窗口关闭时停止，各窗口里还按着的键和鼠标按钮都会松开。输入的内容不会被记录。\n"
     "    退出码 0：同步已结束；1：无法开始，或系统不再交出输入；2：用法不对或没有这个窗口",
     "    --leader 句柄     主窗口的句柄（十进制）：在这个窗口里操作\n"
     "    --hwnd 句柄       同步到窗口句柄是这个十进制数的窗口；可以给多次\n"
     "    --keyword 关键字  同步到标题含有这段文字的所有窗口（和 find 列出的一样，主窗口除外）\n"
     "    --seconds 秒数    这么多秒后停止（默认：按 Ctrl+C 或主窗口关闭时停止）\n"
     "    --proportional    点击按客户区的同一比例放到大小不同的窗口里（默认：同一个坐标）\n"
     "    同步到最多 88 个窗口；子窗口的句柄表示它所在的顶层窗口"},
    {"find", "vorrel-cli find 关键字",
     "列出标题含有关键字的窗口，与 run 的 --keyword 找到的相同：\n"
     "    每行是 ID、窗口标题、窗口句柄；一个也没有时退出码为 1",
     ""},
    {"diagnose",
     "vorrel-cli diagnose (--hwnd 句柄 | --keyword 关键字)... [--all-windows] [--script 脚本文件]\n"
     "                      [--values 参数文件]",
     "在运行之前说出窗口为什么会不起作用：每个窗口一段，每个发现一行；没有妨碍运行的问题时\n"
     "    退出码为 0，有时为 1，无法检查时为 2（用法不对，或者脚本文件、参数文件无法读取）",
     "    --hwnd 句柄       窗口句柄是这个十进制数的窗口；可以给多次\n"
     "    --keyword 关键字  标题含有这段文字的每个窗口（不分大小写），与 run 找到的相同\n"
     "    --all-windows     允许 --keyword \"\"，即所有有标题的窗口\n"
     "    --script 脚本文件 还要逐行看脚本在每个窗口里会怎样\n"
     "    --values 参数文件 每个窗口各自的 {参数1}..{参数9}，与 run 读取的相同"},
    {"findimage",
     "vorrel-cli findimage --hwnd 句柄 --bmp 图片 [--direction 方向] [--similarity 相似度]\n"
     "                      [--deviation RRGGBB] [--wait 毫秒]",
     "像运行时一样绑定窗口，在它的整个客户区里找图片；找到时输出“X Y”，退出码为 0，\n"
     "    找不到时输出“not found”，退出码为 1；选项不对或无法绑定窗口时为 2",
     "    --hwnd 句柄       窗口句柄（十进制）\n"
     "    --bmp 图片        图片文件（BMP、PNG、JPEG）；几个文件用 | 隔开\n"
     "    --direction 方向  找图方向 0 到 3（默认 0：从左上到右下）\n"
     "    --similarity 相似度 大于 0、不大于 1（默认 0.95，与运行时相同）\n"
     "    --deviation RRGGBB 每个颜色通道额外的容差，六位十六进制数（默认 000000）\n"
     "    --wait 毫秒       找不到时每隔 50 到 80 毫秒再找，最多找这么多毫秒（默认 0：只找一次）"},
    {"findcolor", "vorrel-cli findcolor --hwnd 句柄 --colour 颜色 [--rect 左,上,右,下] [--wait 毫秒]",
     "像脚本的找色动作一样，在窗口的客户区里找颜色；找到时输出第一个点的“X Y”，退出码为 0，\n"
     "    找不到时输出“not found”，退出码为 1；选项不对或无法绑定窗口时为 2",
     "    --hwnd 句柄       窗口句柄（十进制）\n"
     "    --colour 颜色     RRGGBB，或者多个点：第一个点的颜色，再加 |dx:dy:RRGGBB；\n"
     "                      每个颜色后面可以加 -DDDDDD（每个通道允许的偏差）\n"
     "    --rect 左,上,右,下 要找的范围（客户区坐标，含右边和下边；默认 0,0,9999,9999：\n"
     "                      整个窗口）\n"
     "    --wait 毫秒       找不到时每隔 50 到 80 毫秒再找，最多找这么多毫秒（默认 0：只找一次）"},
};

// Which lines scripts may read, and how the text is written out.
constexpr const char* kParseableOutput =
    "给脚本读取的输出（以后的版本保持不变）：\n"
    "  各命令的退出码（见上）\n"
    "  check      标准输出每行以“行号<Tab>动作类型”开头（不是动作的行是“不会执行”，\n"
    "             空行是“空行”），行号从 1 数起，空行也算\n"
    "  run        标准输出每行一条日志：日期时间<Tab>日志内容\n"
    "  find       标准输出每行：ID<Tab>窗口标题<Tab>窗口句柄\n"
    "  findimage  标准输出一行：X Y（图片左上角在客户区里的坐标），或者 not found\n"
    "  findcolor  标准输出一行：X Y（第一个点在客户区里的坐标），或者 not found\n"
    "  record     不给 --out 时，标准输出是录制的脚本\n"
    "其余的都是给人看的，措辞以后可能改变：标准错误上以“vorrel-cli: ”开头的每一行，\n"
    "check 和 diagnose 的说明和总结行。\n"
    "输出到控制台窗口时直接显示文字；重定向到文件或管道时按 GBK 编码（代码页 936）写出，\n"
    "与脚本文件相同。";

std::string Describe(const CommandHelp& c) {
  std::string text = "  " + std::string(c.synopsis) + "\n    " + c.what + "\n";
  if (*c.options) text += std::string(c.options) + "\n";
  return text;
}

}  // namespace

std::string HelpText() {
  std::string text = "vorrel-cli：不打开程序的窗口，运行 Vorrel 的脚本（Vorrel V" VORREL_VERSION
                     "版）\n"
                     "用法：\n";
  for (const CommandHelp& c : kCommands) text += Describe(c);
  text += "  vorrel-cli help\n    显示这些说明（也可以用 -h、--help、/?；“vorrel-cli 命令 --help”只显示一个命令的）\n";
  text +=
      "  vorrel-cli --trace 文件 命令 ...\n"
      "    命令运行时还把跟踪记录写到文件里：哪些系统调用失败了、在哪里、为什么（从不记录输入的\n"
      "    文字或窗口的参数）；vorrel.exe --trace 文件 对程序做同样的事\n";
  return text + kParseableOutput + "\n";
}

std::string CommandUsage(std::string_view command) {
  for (const CommandHelp& c : kCommands) {
    if (command == c.name) return "用法：\n" + Describe(c);
  }
  std::string text = "用法：";
  for (const CommandHelp& c : kCommands) text += std::string("\n  ") + c.synopsis;
  return text + "\n  vorrel-cli help\n";
}

bool IsCommand(std::string_view word) {
  for (const CommandHelp& c : kCommands) {
    if (word == c.name) return true;
  }
  return false;
}

bool IsHelpWord(std::string_view word) {
  return word == "help" || word == "-h" || word == "--help" || word == "/?";
}

}  // namespace vorrel
