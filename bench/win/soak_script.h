// The soak's endless script: every kind of line, each with the messages a
// target window must receive for it, as the soak's log check reads them.
#pragma once

#include <string>
#include <vector>

namespace soak {

// One script line and what it delivers, as tokens "CHILD MESSAGE [PARAM]"
// (see TokenOf in soak_logs.h), in order.
struct ScriptLine {
  std::string text;  // UTF-8; {present} and {absent} stand for the templates' paths
  std::vector<std::string> delivers;
};

// Coordinates are client coordinates of the target windows' layout
// (soak_protocol.h): "nested" at 8..30 x 8..24, the rest of "plain" at
// 2..52 x 2..46, "edit" at 2..52 x 50..66, and the picture the present
// template is cut from at 56..92 x 2..62, painted by the window itself.
// Keys and characters go where a user's typing would: the edit, as the
// first text field before any click and as the focus once the pass's
// second line has clicked it. A right double click is three messages, with
// no closing button up.
inline const std::vector<ScriptLine>& Script() {
  static const std::vector<ScriptLine> lines = {
      // F1 starts every pass and is used nowhere else: the check cuts the
      // received messages into passes there.
      {"键盘单个按键,F1键,1", {"edit KD 70", "edit KU 70"}},
      {"鼠标左键单击,20,57", {"edit LD", "edit LU"}},
      {"鼠标左键单击,15,15", {"nested LD", "nested LU"}},
      {"鼠标左键双击,40,35", {"plain LD", "plain LU", "plain LDBL", "plain LU"}},
      {"鼠标右键单击,45,40", {"plain RD", "plain RU"}},
      {"鼠标右键双击,50,40", {"plain RD", "plain RU", "plain RDBL"}},
      {"鼠标中键单击,10,40", {"plain MD", "plain MU"}},
      {"鼠标中键下滚,一次", {"plain WHEEL -"}},
      {"鼠标中键上滚,一次", {"plain WHEEL +"}},
      // A drag.
      {"鼠标指针移动,5,30", {}},
      {"鼠标左键按住,不松开", {"plain LD"}},
      {"鼠标指针移动,48,44", {}},
      {"鼠标左键松开,已松开", {"plain LU"}},
      {"鼠标右键按住,不松开", {"plain RD"}},
      {"鼠标右键松开,已松开", {"plain RU"}},
      // A key held over other keys.
      {"键盘按键按住,Shift键", {"edit KD 10"}},
      {"键盘单个按键,F5键,2", {"edit KD 74", "edit KU 74", "edit KD 74", "edit KU 74"}},
      {"键盘按键松开,Shift键", {"edit KU 10"}},
      {"键盘组合按键,Ctrl键A键", {"edit KD 11", "edit KD 41", "edit KU 11", "edit KU 41"}},
      {"键盘输入字符,ab中文", {"edit CH 61", "edit CH 62", "edit CH 4E2D", "edit CH 6587"}},
      {"键盘输入文本,你好soak", {"edit CH 4F60", "edit CH 597D", "edit CH 73", "edit CH 6F", "edit CH 61", "edit CH 6B"}},
      {"延时,300,毫秒", {}},
      {"延时,1,秒钟", {}},
      {"找图,{present},左键单击,0,", {"top LD", "top LU"}},
      {"找图,{absent},左键单击,0,", {}},
  };
  return lines;
}

}  // namespace soak
