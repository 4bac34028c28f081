#include "sync/follower_driver.h"

#include <cmath>
#include <cstdlib>

#include "automation/held_input.h"
#include "automation/key_state_share.h"

namespace vorrel {

Point MapToFollower(Point point, Point leaderSize, Point followerSize, bool proportional) {
  if (!proportional || leaderSize.x <= 0 || leaderSize.y <= 0 || followerSize.x <= 0 || followerSize.y <= 0) {
    return point;
  }
  const auto scale = [](int value, int from, int to) {
    return static_cast<int>(std::lround(static_cast<double>(value) * to / from));
  };
  return {scale(point.x, leaderSize.x, followerSize.x), scale(point.y, leaderSize.y, followerSize.y)};
}

FollowerDriver::FollowerDriver(AutomationObject& object, bool proportional)
    : object_(object), proportional_(proportional) {
  object_.silent = 1;
  object_.keyPressDelay = 0;
  object_.buttonPressDelay = 0;
  object_.randomExtraDelay = 0;
  object_.askHitTest = 0;
}

void FollowerDriver::PointerTo(Point p) {
  if (object_.pointerX != p.x || object_.pointerY != p.y) object_.MoveTo(p.x, p.y);
}

void FollowerDriver::NoteKey() {
  anyKey_ = true;
  lastKeyUs_ = object_.clock().Microseconds();
}

void FollowerDriver::Apply(const FollowerCall& call, Point followerSize) {
  const Point p = MapToFollower(call.point, call.leaderSize, followerSize, proportional_);
  const int button = static_cast<int>(call.button);
  switch (call.action) {
    case FollowerAction::kMove: object_.MoveTo(p.x, p.y); break;
    case FollowerAction::kButtonDown:
      PointerTo(p);
      if (call.doubleClick) {
        object_.DoubleClickDown(button);
      } else if (button == kButtonLeft) {
        object_.LeftDown();
      } else if (button == kButtonRight) {
        object_.RightDown();
      } else {
        object_.MiddleDown();
      }
      break;
    case FollowerAction::kButtonUp:
      PointerTo(p);
      if (button == kButtonLeft) {
        object_.LeftUp();
      } else if (button == kButtonRight) {
        object_.RightUp();
      } else {
        object_.MiddleUp();
      }
      break;
    case FollowerAction::kWheel:
      PointerTo(p);
      for (int i = 0; i < std::abs(call.notches); ++i) call.notches > 0 ? object_.WheelUp() : object_.WheelDown();
      break;
    case FollowerAction::kKeyDown:
      object_.KeyDown(call.virtualKey);
      if (!KeyStateShare::IsModifier(call.virtualKey)) NoteKey();
      break;
    case FollowerAction::kKeyUp:
      if (KeyStateShare::IsModifier(call.virtualKey)) {
        const int64_t due = lastKeyUs_ + int64_t{kModifierUpAfterKeyMs} * 1000;
        if (anyKey_ && due > object_.clock().Microseconds()) object_.clock().SleepUntil(due);
      } else {
        NoteKey();
      }
      object_.KeyUp(call.virtualKey);
      break;
    case FollowerAction::kCharacter:
      object_.SendCharacter(call.character);
      NoteKey();
      break;
  }
}

int FollowerDriver::ReleaseAll() { return ReleaseHeldInput(object_); }

}  // namespace vorrel
