#include "shell/admin_rights.h"

#include <gtest/gtest.h>

namespace vorrel {
namespace {

const std::vector<uint8_t> kUsers = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x21, 0x02, 0, 0};      // S-1-5-32-545
const std::vector<uint8_t> kEveryone = {1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};                         // S-1-1-0
const std::vector<uint8_t> kAdminsAsDomain = {1, 2, 0, 0, 0, 0, 0, 4, 32, 0, 0, 0, 0x20, 0x02, 0, 0};  // authority 4

TEST(AdministratorRights, TheFirstAdministratorsGroupDecides) {
  const std::vector<uint8_t> admins = AdministratorsSid();
  struct Case {
    const char* what;
    std::vector<TokenGroup> groups;
    bool rights;
  };
  const Case cases[] = {
      {"no groups", {}, false},
      {"no Administrators group", {{kEveryone, 7}, {kUsers, 7}}, false},
      {"elevated", {{kEveryone, 7}, {admins, 0xF}}, true},
      {"not elevated: deny-only", {{kEveryone, 7}, {admins, kDenyOnlyGroup}}, false},
      {"deny-only among other bits", {{admins, kDenyOnlyGroup | 0x4}}, false},
      {"first match is deny-only, a later one is not", {{admins, kDenyOnlyGroup}, {admins, 7}}, false},
      {"first match enabled, a later one deny-only", {{admins, 7}, {admins, kDenyOnlyGroup}}, true},
      {"same numbers under another authority", {{kAdminsAsDomain, 7}}, false},
      {"a prefix of the SID is not the SID", {{std::vector<uint8_t>(admins.begin(), admins.end() - 4), 7}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasAdministratorRights(c.groups), c.rights) << c.what;
}

TEST(AdministratorRights, TheAdministratorsSidIsS_1_5_32_544) {
  const std::vector<uint8_t> sid = AdministratorsSid();
  ASSERT_EQ(sid.size(), 16u);
  EXPECT_EQ(sid[0], 1);  // revision
  EXPECT_EQ(sid[1], 2);  // sub-authorities
  EXPECT_EQ(sid[7], 5);  // NT authority
  EXPECT_EQ(sid[8] | sid[9] << 8, 32);
  EXPECT_EQ(sid[12] | sid[13] << 8, 544);
}

TEST(AdministratorRights, RefusalText) {
  EXPECT_STREQ(kRightsRefusalCaption, "友情提醒");
  EXPECT_STREQ(kRightsRefusalText,
               "请用管理员身份运行本软件，否则会影响鼠标点击功能\r\n方法一：鼠标右键点击软件-属性-以管理员身份运行\r\n方法二："
               "鼠标右键点击软件-属性-兼容性-勾选以管理员身份运行-确定");
}

}  // namespace
}  // namespace vorrel
