#include "automation/private_messages.h"

#include <array>
#include <atomic>
#include <cstdio>

#include "automation/window_system.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace vorrel {

namespace {

// Any fixed bytes serve; they keep our names apart from other programs'.
constexpr std::string_view kNamePrefix = "Vorrel.AutomationObject.";

std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

void AppendLittleEndian(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::atomic<unsigned> g_command{0};
std::atomic<unsigned> g_control{0};

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t ProcessorSignature() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return ((eax & 0xFFFFu) << 16) | (edx & 0xFFFFu);
#endif
  return 0;
}

std::string PrivateMessageName(std::uint32_t processorSignature, std::int32_t number) {
  std::string bytes(kNamePrefix);
  AppendLittleEndian(bytes, processorSignature);
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(number));
  char name[9];
  std::snprintf(name, sizeof name, "%08X", static_cast<unsigned>(Crc32(bytes)));
  return name;
}

PrivateMessages RegisterPrivateMessages(WindowSystem& windows) {
  // Racing registrations store equal numbers, so no lock is needed.
  if (g_command.load() == 0 || g_control.load() == 0) {
    const std::uint32_t signature = ProcessorSignature();
    g_command.store(windows.RegisterMessage(PrivateMessageName(signature, kPluginCommandNumber)));
    g_control.store(windows.RegisterMessage(PrivateMessageName(signature, kPluginControlNumber)));
  }
  return CurrentPrivateMessages();
}

PrivateMessages CurrentPrivateMessages() { return {g_command.load(), g_control.load()}; }

}  // namespace vorrel
