// Whole-file reads and writes by UTF-8 path (wide paths on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel {

// Files this program reads are small (scripts, templates, settings): a
// larger one is a wrong path, not something to load into memory.
constexpr std::size_t kMaxReadBytes = std::size_t{64} << 20;

// Reasons a read gives up before reading.
inline constexpr const char* kNotARegularFileText = "不是普通文件";
inline constexpr const char* kFileTooLargeText = "文件大于64 MiB";

// On failure returns false and sets `error` to a short reason. Only regular
// files are read: a console, a device, a pipe or a folder would block the
// reader or hand it endless bytes. A file larger than `maxBytes` is not
// read either.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t maxBytes = kMaxReadBytes);
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                   std::size_t maxBytes = kMaxReadBytes);

// What tells whether a file changed since it was read: its size and the
// time of its last write, in the system's own units (compare, never show).
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of a regular file, without opening it; false (and `error` set)
// for anything ReadWholeFile would not read: no such file, a folder, a
// device.
bool StampFile(const std::string& path, FileStamp& stamp, std::string& error);

// Writes through a temporary file beside the target and renames it over the
// target, so a failed write never leaves a half-written file behind. The
// temporary file is a new one under a random name, removed on failure: no
// file of the user's is ever touched but the target.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vorrel
