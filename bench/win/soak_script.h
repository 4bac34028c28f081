// The soak's endless script: every kind of line, each part with the
// messages a target window must receive for it, as the soak's log check
// reads them.
#pragma once

#include <string>
#include <vector>

#include "soak_protocol.h"

namespace soak {

// Which passes a part delivers in: all, or only those in which the late
// picture showed in time for the wait to see it (or only the others).
enum class When { kAlways, kLateSeen, kLateUnseen };

// A few script lines and what they deliver, as tokens "CHILD MESSAGE
// [PARAM]" (see TokenOf in soak_logs.h), in order. "{mark}" in a token
// stands for the point where the window showed the pass's colour mark.
struct ScriptPart {
  std::vector<std::string> lines;  // UTF-8; {present}, {absent}, {late} stand for the templates' paths
  std::vector<std::string> delivers;
  When when = When::kAlways;
};

// A left click at a point of the top-level window itself (its strip or
// picture): the token carries the point, so a find that clicks elsewhere
// shows.
inline std::vector<std::string> TopClick(const std::string& point) { return {"top LD " + point, "top LU " + point}; }

inline std::vector<std::string> KeyPress(const char* hex) {
  return {std::string("edit KD ") + hex, std::string("edit KU ") + hex};
}

// Coordinates are client coordinates of the target windows' layout
// (soak_protocol.h): "nested" at 8..30 x 8..24, the rest of "plain" at
// 2..52 x 2..46, "edit" at 2..52 x 50..66, the picture the present
// template is cut from at 56..92 x 2..62 (the template's place there is
// 60,6), the strip with the colour mark and the late picture below the
// edit, all painted by the window itself. Keys and characters go where a
// user's typing would: the edit, as the first text field before any click
// and as the focus once the pass's second line has clicked it (clicks on
// the window itself leave the focus where it is). A right double click is
// three messages, with no closing button up.
inline const std::vector<ScriptPart>& Script() {
  static const std::string late = std::to_string(kLatePicture.left) + "," + std::to_string(kLatePicture.top);
  static const std::string markSearch = std::to_string(kMarkSearch.left) + "," + std::to_string(kMarkSearch.top) + "," +
                                        std::to_string(kMarkSearch.right) + "," + std::to_string(kMarkSearch.bottom);
  static const std::vector<ScriptPart> parts = {
      // F1 starts every pass and is used nowhere else: the check cuts the
      // received messages into passes there, and the window moves its
      // colour mark there.
      {{"键盘单个按键,F1键,1"}, KeyPress("70")},
      {{"鼠标左键单击,20,57"}, {"edit LD", "edit LU"}},
      {{"鼠标左键单击,15,15"}, {"nested LD", "nested LU"}},
      {{"鼠标左键双击,40,35"}, {"plain LD", "plain LU", "plain LDBL", "plain LU"}},
      {{"鼠标右键单击,45,40"}, {"plain RD", "plain RU"}},
      {{"鼠标右键双击,50,40"}, {"plain RD", "plain RU", "plain RDBL"}},
      {{"鼠标中键单击,10,40"}, {"plain MD", "plain MU"}},
      {{"鼠标中键下滚,一次"}, {"plain WHEEL -"}},
      {{"鼠标中键上滚,一次"}, {"plain WHEEL +"}},
      // A drag.
      {{"鼠标指针移动,5,30", "鼠标左键按住,不松开", "鼠标指针移动,48,44", "鼠标左键松开,已松开"},
       {"plain LD", "plain LU"}},
      {{"鼠标右键按住,不松开", "鼠标右键松开,已松开"}, {"plain RD", "plain RU"}},
      // A key held over other keys.
      {{"键盘按键按住,Shift键"}, {"edit KD 10"}},
      {{"键盘单个按键,F5键,2"}, {"edit KD 74", "edit KU 74", "edit KD 74", "edit KU 74"}},
      {{"键盘按键松开,Shift键"}, {"edit KU 10"}},
      {{"键盘组合按键,Ctrl键A键"}, {"edit KD 11", "edit KD 41", "edit KU 11", "edit KU 41"}},
      {{"键盘输入字符,ab中文"}, {"edit CH 61", "edit CH 62", "edit CH 4E2D", "edit CH 6587"}},
      {{"键盘输入文本,你好soak"},
       {"edit CH 4F60", "edit CH 597D", "edit CH 73", "edit CH 6F", "edit CH 61", "edit CH 6B"}},
      {{"延时,200~400,毫秒", "延时,1,秒钟"}, {}},
      {{"找图,{present},左键单击,0,"}, TopClick("60,6")},
      {{"找图,{absent},左键单击,0,"}, {}},
      // The late picture: F6 arms it (the window decides whether and when
      // it shows in this pass), the wait clicks it once it shows and goes
      // on at 迟到, or gives up after 4 s and goes on at 迟没到.
      {{"键盘单个按键,F6键,1"}, KeyPress("75")},
      {{"找图,{late},左键单击,0,4000,迟到,迟没到"}, TopClick(late), When::kLateSeen},
      {{"标签,迟没到", "键盘单个按键,F8键,1", "跳转,迟后"}, KeyPress("77"), When::kLateUnseen},
      {{"标签,迟到", "键盘单个按键,F7键,1", "标签,迟后"}, KeyPress("76"), When::kLateSeen},
      // The colour mark, found past the decoys and clicked at its first
      // point.
      {{"找色," + markSearch + "," + kMarkPattern + ",左键单击,1000"}, TopClick("{mark}")},
      // A counted loop inside another: the inner one's count starts afresh
      // in the outer one's second round. F2, then F3 three times, twice.
      {{"标签,外圈", "键盘单个按键,F2键,1", "标签,内圈", "键盘单个按键,F3键,1", "跳转,内圈,2", "跳转,外圈,1"},
       [] {
         std::vector<std::string> tokens;
         for (int outer = 0; outer < 2; ++outer) {
           for (const std::string& t : KeyPress("71")) tokens.push_back(t);
           for (int inner = 0; inner < 3; ++inner) {
             for (const std::string& t : KeyPress("72")) tokens.push_back(t);
           }
         }
         return tokens;
       }()},
  };
  return parts;
}

}  // namespace soak
