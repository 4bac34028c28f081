#include <windows.h>

#include <cwchar>
#include <iterator>
#include <random>

#include "base/file_io.h"
#include "base/trace_win32.h"
#include "base/wide_win32.h"

namespace vorrel {

namespace {

std::string LastErrorText() {
  wchar_t* msg = nullptr;
  const DWORD code = GetLastError();
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&msg), 0, nullptr);
  std::string text = msg ? Narrow(msg) : "错误 " + std::to_string(code);
  if (msg) LocalFree(msg);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

namespace {

// The device namespace (\\.\pipe\..., \\.\COM1, \\.\PhysicalDrive0) names no file.
bool InDeviceNamespace(const std::string& path) {
  const auto slash = [&path](std::size_t i) { return path[i] == '\\' || path[i] == '/'; };
  return path.size() >= 4 && slash(0) && slash(1) && path[2] == '.' && slash(3);
}

template <typename Buffer>
bool ReadInto(const std::string& path, Buffer& bytes, std::string& error, std::size_t maxBytes) {
  if (InDeviceNamespace(path)) {
    error = kNotARegularFileText;
    return false;
  }
  HANDLE h = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = LastErrorText();
    return false;
  }
  // A console, a pipe or a serial port is no disk file; a folder or a
  // volume opened as a device has no ordinary file information.
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) || !GetFileSizeEx(h, &size)) {
    CloseHandle(h);
    error = kNotARegularFileText;
    return false;
  }
  if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    CloseHandle(h);
    error = kFileTooLargeText;
    return false;
  }
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char buf[65536];
  DWORD got = 0;
  bool ok = true;
  while ((ok = ReadFile(h, buf, sizeof buf, &got, nullptr)) && got > 0) {
    // The file may grow while it is read.
    if (bytes.size() + got > maxBytes) {
      CloseHandle(h);
      error = kFileTooLargeText;
      return false;
    }
    bytes.insert(bytes.end(), buf, buf + got);
  }
  if (!ok) error = LastErrorText();
  CloseHandle(h);
  return ok;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error, std::size_t maxBytes) {
  return ReadInto(path, bytes, error, maxBytes);
}

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes) {
  return ReadInto(path, bytes, error, maxBytes);
}

bool StampFile(const std::string& path, FileStamp& stamp, std::string& error) {
  if (InDeviceNamespace(path)) {
    error = kNotARegularFileText;
    return false;
  }
  // Reads the folder entry only: no handle is opened, so the look costs
  // little when the image search repeats it on every call.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) {
    error = LastErrorText();
    return false;
  }
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    error = kNotARegularFileText;
    return false;
  }
  stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.modified = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                             data.ftLastWriteTime.dwLowDateTime);
  return true;
}

namespace {

// Creates a file beside `target` under a name no file has: the target's
// name, a random part and ".tmp", created only when it does not exist yet,
// so a file of the user's is never opened, let alone truncated.
HANDLE CreateFreshTempFile(const std::wstring& target, std::wstring& temp) {
  static std::random_device entropy;
  for (int attempt = 0; attempt < 32; ++attempt) {
    wchar_t part[24];
    swprintf(part, std::size(part), L".%08x%08x.tmp", static_cast<unsigned>(entropy()),
             static_cast<unsigned>(entropy()));
    temp = target + part;
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
  }
  return INVALID_HANDLE_VALUE;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
  const std::wstring target = Widen(path);
  std::wstring temp;
  HANDLE h = CreateFreshTempFile(target, temp);
  if (h == INVALID_HANDLE_VALUE) {
    error = LastErrorText();
    return false;
  }
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size() && FlushFileBuffers(h);
  CloseHandle(h);
  if (!ok || !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = LastErrorText();
    // The write's own failure is the caller's to tell; a temporary file
    // left behind is told nowhere else.
    if (!DeleteFileW(temp.c_str())) VORREL_TRACE_FAILED("DeleteFileW(temporary file)");
    return false;
  }
  return true;
}

}  // namespace vorrel
