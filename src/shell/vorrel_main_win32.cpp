// vorrel.exe: the desktop program. The main window is built on this start.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  MessageBoxW(nullptr, L"Vorrel【多线程】点击器 V1.56版", L"Vorrel", MB_OK);
  return 0;
}
