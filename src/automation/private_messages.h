// The two private window messages of the automation objects. Each is
// registered under a name of 8 upper-case hexadecimal digits: the CRC-32 of a
// fixed prefix, the processor signature and a per-message number. Registering
// the same name always yields the same number, so every binding of the
// process may register them without a lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorrel {

// The CRC-32 of zip and PNG.
std::uint32_t Crc32(std::string_view bytes);

// Low 16 bits: EDX of CPUID leaf 1; high 16 bits: low 16 bits of its EAX.
// 0 where the processor cannot tell.
std::uint32_t ProcessorSignature();

constexpr std::int32_t kPluginCommandNumber = -100;
constexpr std::int32_t kPluginControlNumber = -101;

// The registration name for one of the two numbers above.
std::string PrivateMessageName(std::uint32_t processorSignature, std::int32_t number);

}  // namespace vorrel

namespace vorrel {
class WindowSystem;

// The process's two message numbers, registered on first use.
struct PrivateMessages {
  unsigned command = 0;  // PluginCommandMessage
  unsigned control = 0;  // PluginControlMessage
};
PrivateMessages RegisterPrivateMessages(WindowSystem& windows);
// The numbers registered so far (0 before the first binding).
PrivateMessages CurrentPrivateMessages();

}  // namespace vorrel
