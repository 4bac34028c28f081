#include "recorder/focus_place_win32.h"

#include <oleacc.h>

#include <cwctype>
#include <string>

namespace vorrel {
namespace {

// How long a focus window may take to answer a question.
constexpr UINT kAskMs = 250;

enum class Answer : unsigned char { kNo, kYes, kUnknown };

std::wstring LowerClassName(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  std::wstring lower(name);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

Answer EditHidesTyping(HWND window) {
  if (GetWindowLongW(window, GWL_STYLE) & ES_PASSWORD) return Answer::kYes;
  DWORD_PTR character = 0;
  if (!SendMessageTimeoutW(window, EM_GETPASSWORDCHAR, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAskMs, &character)) {
    return Answer::kUnknown;
  }
  return character != 0 ? Answer::kYes : Answer::kNo;
}

// Asked only of a window that answers at all: the accessible object is
// fetched with a message the window has to handle.
Answer AccessibleAsProtected(HWND window, LONG objectId, LONG childId) {
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kAskMs, &ignored)) {
    return Answer::kUnknown;
  }
  IAccessible* accessible = nullptr;
  VARIANT child;
  VariantInit(&child);
  if (FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(objectId), static_cast<DWORD>(childId), &accessible,
                                       &child)) ||
      !accessible) {
    return Answer::kNo;
  }
  VARIANT state;
  VariantInit(&state);
  const HRESULT hr = accessible->get_accState(child, &state);
  accessible->Release();
  VariantClear(&child);
  const bool isProtected = SUCCEEDED(hr) && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_PROTECTED) != 0;
  VariantClear(&state);
  return isProtected ? Answer::kYes : Answer::kNo;
}

}  // namespace

bool InTarget(HWND target, HWND window) {
  if (window == target || IsChild(target, window) || IsChild(window, target)) return true;
  return LowerClassName(window) == L"#32768" &&
         GetWindowThreadProcessId(window, nullptr) == GetWindowThreadProcessId(target, nullptr);
}

FocusPlace PlaceOfFocus(HWND target, HWND window, LONG objectId, LONG childId, bool askAccessibility) {
  FocusPlace place;
  if (!window || !IsWindow(window)) return place;
  place.root = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(GetAncestor(window, GA_ROOT)));
  place.inTarget = InTarget(target, window);
  if (place.inTarget) {
    Answer hides = Answer::kNo;
    if (LowerClassName(window).find(L"edit") != std::wstring::npos) {
      hides = EditHidesTyping(window);
    } else if (askAccessibility) {
      hides = AccessibleAsProtected(window, objectId, childId);
    }
    if (hides == Answer::kUnknown) return place;
    place.password = hides == Answer::kYes;
  }
  place.known = true;
  return place;
}

}  // namespace vorrel
