// The start-up test for administrator rights: the program sends input to
// the windows of other programs, which needs an elevated process.
#pragma once

#include <cstdint>
#include <vector>

namespace vorrel {

struct TokenGroup {
  std::vector<uint8_t> sid;  // the SID in its binary form
  uint32_t attributes = 0;
};

// Set on a group that only denies access (an administrator's process
// without elevation carries the Administrators group so).
inline constexpr uint32_t kDenyOnlyGroup = 0x10;

// S-1-5-32-544, the built-in Administrators group, in binary form.
std::vector<uint8_t> AdministratorsSid();

// The first group that is the Administrators group decides: true exactly
// when it is not deny-only. No such group: false.
bool HasAdministratorRights(const std::vector<TokenGroup>& groups);

// The refusal shown when the test fails.
inline constexpr const char* kRightsRefusalText =
    "请用管理员身份运行本软件，否则会影响鼠标点击功能\r\n方法一：鼠标右键点击软件-属性-以管理员身份运行\r\n"
    "方法二：鼠标右键点击软件-属性-兼容性-勾选以管理员身份运行-确定";
inline constexpr const char* kRightsRefusalCaption = "友情提醒";

// The test on a real process (Windows build only): `processId` 0 or
// negative means the current process. False when anything cannot be read.
bool CheckAdministratorRights(int processId);

}  // namespace vorrel
