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

constexpr CommandHelp kCommands[] = {
    {"check", "vorrel-cli check SCRIPT",
     "show what a run does with each line of SCRIPT; exit 0 when every line is a clean action,\n"
     "    1 when a line does nothing or has a warning, 2 when the file cannot be read",
     ""},
    {"run",
     "vorrel-cli run SCRIPT [--keyword TEXT]... [--all-windows] [--hwnd N]... [--loops N | --endless]\n"
     "                      [--no-key-state] [--values FILE] [--strict]",
     "replay SCRIPT into windows, one worker thread per window (at most 88), the log on standard output;\n"
     "    first the script is checked as check does, and every template it names is read with each\n"
     "    window's values: what is found goes to standard error, one line each, and the run starts",
     "    --keyword TEXT   every window whose title contains TEXT (any case); may be given again\n"
     "    --all-windows    allow --keyword \"\", which takes every window that has a title\n"
     "    --hwnd N         the window with handle N (decimal); may be given again\n"
     "    --loops N        run the script N times, N at least 1 (default 1)\n"
     "    --endless        run the script again and again until Ctrl+C\n"
     "    --no-key-state   do not show held Ctrl, Shift and Alt in the target thread's key state\n"
     "                     (key combinations then act only in programs that read the messages alone)\n"
     "    --values FILE    each window's own {参数1}..{参数9}: one line per target window, in the order\n"
     "                     of the --hwnd options, then each --keyword's windows as find lists them;\n"
     "                     fields separated by tabs (UTF-16 or UTF-8 with a byte-order mark,\n"
     "                     UTF-8, or code page 936)\n"
     "    --strict         do not start when the check finds anything (exit 1)\n"
     "    What a window could not do during the run (a template it cannot read, a window it cannot\n"
     "    capture) is a log line and a line on standard error, once per file or line and window.\n"
     "    Ctrl+C once: each window finishes its pass, then the run ends; twice: keys and buttons\n"
     "    held down are released and the run ends at once. Exit 0 when every pass is done,\n"
     "    130 after Ctrl+C, 1 when --strict refused the run, 2 on bad usage, an unusable script\n"
     "    or no target window"},
    {"record", "vorrel-cli record (--hwnd N | --keyword TEXT) [--seconds N] [--out FILE] [--no-delays]",
     "record clicks, wheel turns and keys made in one window as a script (code page 936, CR LF);\n"
     "    exit 0 with a script, 1 when nothing was recorded, 2 on bad usage or no such window",
     "    --hwnd N         the window with handle N (decimal)\n"
     "    --keyword TEXT   the first window whose title contains TEXT (any case)\n"
     "    --seconds N      stop after N seconds (default: at Ctrl+C or when the window closes)\n"
     "    --out FILE       write the script to FILE instead of standard output\n"
     "    --no-delays      leave out the pauses between actions"},
    {"sync", "vorrel-cli sync --leader N (--hwnd N... | --keyword TEXT) [--seconds S] [--proportional]",
     "同步操作：在主窗口里的点击、双击、拖动、滚轮、按键、组合键和输入的文字，同时在后台发给其他窗口\n"
     "    （点击到同一个客户区坐标下的子窗口，按键和文字到各窗口接收输入的地方）；按 Ctrl+C、到了秒数\n"
     "    或主窗口关闭时停止，各窗口里还按着的键和鼠标按钮都会松开。输入的内容不会被记录。\n"
     "    退出码0：同步已结束；1：无法开始，或系统不再交出输入；2：用法不对或没有这个窗口",
     "    --leader N       主窗口的句柄（十进制）：在这个窗口里操作\n"
     "    --hwnd N         同步到句柄为N的窗口；可以写多个\n"
     "    --keyword TEXT   同步到标题含有TEXT的所有窗口（和 find 列出的一样，主窗口除外）\n"
     "    --seconds S      S秒后停止（默认：按 Ctrl+C 或主窗口关闭时停止）\n"
     "    --proportional   点击按客户区的同一比例放到大小不同的窗口里（默认：同一个坐标）\n"
     "    同步到最多88个窗口；子窗口的句柄表示它所在的顶层窗口"},
    {"find", "vorrel-cli find KEYWORD",
     "list the windows whose title contains KEYWORD as a run's --keyword finds them:\n"
     "    ID, title, handle; exit 1 when there is none",
     ""},
    {"diagnose", "vorrel-cli diagnose (--hwnd N | --keyword TEXT)... [--all-windows] [--script FILE] [--values FILE]",
     "say before a run why a window will not work: one block per window, one line per finding\n"
     "    (in Chinese); exit 0 when nothing stands in the way, 1 when something does, 2 when it\n"
     "    could not look (bad usage, a script or values file that cannot be read)",
     "    --hwnd N         the window with handle N (decimal); may be given again\n"
     "    --keyword TEXT   every window whose title contains TEXT (any case), as run finds them\n"
     "    --all-windows    allow --keyword \"\", which takes every window that has a title\n"
     "    --script FILE    also look at each line of FILE against each window\n"
     "    --values FILE    each window's own {参数1}..{参数9}, as run reads them"},
    {"findimage",
     "vorrel-cli findimage --hwnd H --bmp PATH [--direction D] [--similarity S] [--deviation RRGGBB]\n"
     "                      [--wait MS]",
     "look for a template bitmap in window H's client area; print \"x y\" and exit 0, or\n"
     "    \"not found\" and exit 1; exit 2 on bad options or a window that cannot be bound",
     "    --hwnd H         the window, its handle in decimal\n"
     "    --bmp PATH       the template (BMP, PNG, JPEG); several joined by |\n"
     "    --direction D    scan order 0 to 3 (default 0: rows top to bottom, each left to right)\n"
     "    --similarity S   above 0 and at most 1 (default 0.95, as a run)\n"
     "    --deviation RRGGBB  extra tolerance per colour channel, six hex digits (default 000000)\n"
     "    --wait MS        找不到时每隔50到80毫秒再找，最多找MS毫秒（默认0：只找一次）"},
    {"findcolor", "vorrel-cli findcolor --hwnd N --colour PATTERN [--rect L,T,R,B] [--wait MS]",
     "在窗口N的客户区里找颜色，和脚本的找色动作一样：找到时输出第一个点的 \"x y\"，退出码0；\n"
     "    找不到时输出 \"not found\"，退出码1；选项不对或窗口无法绑定时退出码2",
     "    --hwnd N         窗口句柄（十进制）\n"
     "    --colour PATTERN 颜色 RRGGBB，或者多个点：第一个点的颜色，再加 |dx:dy:RRGGBB；\n"
     "                     每个颜色后面可以加 -DDDDDD（每个通道允许的偏差）\n"
     "    --rect L,T,R,B   要找的范围（客户区坐标，含右边和下边；默认0,0,9999,9999：整个窗口）\n"
     "    --wait MS        找不到时每隔50到80毫秒再找，最多找MS毫秒（默认0：只找一次）"},
};

std::string Describe(const CommandHelp& c) {
  std::string text = "  " + std::string(c.synopsis) + "\n    " + c.what + "\n";
  if (*c.options) text += std::string(c.options) + "\n";
  return text;
}

}  // namespace

std::string HelpText() {
  std::string text =
      "vorrel-cli: runs Vorrel scripts without the program's window (Vorrel " VORREL_VERSION ")\n"
      "usage:\n";
  for (const CommandHelp& c : kCommands) text += Describe(c);
  text += "  vorrel-cli help\n    this text (also -h, --help, /?; \"vorrel-cli COMMAND --help\" for one command)\n";
  text +=
      "  vorrel-cli --trace FILE COMMAND ...\n"
      "    also write a trace to FILE as the command runs: the system calls that failed, where and why\n"
      "    (never typed text or window values); vorrel.exe --trace FILE does the same for the program\n";
  return text;
}

std::string CommandUsage(std::string_view command) {
  for (const CommandHelp& c : kCommands) {
    if (command == c.name) return "usage:\n" + Describe(c);
  }
  std::string text = "usage:";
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
