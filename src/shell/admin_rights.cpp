#include "shell/admin_rights.h"

namespace vorrel {

std::vector<uint8_t> AdministratorsSid() {
  // Revision 1, two sub-authorities, authority 5 (NT) as six big-endian
  // bytes, then the sub-authorities 32 and 544 as little-endian 32-bit words.
  return {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 0x02, 0, 0};
}

bool HasAdministratorRights(const std::vector<TokenGroup>& groups) {
  const std::vector<uint8_t> administrators = AdministratorsSid();
  for (const TokenGroup& group : groups) {
    if (group.sid == administrators) return (group.attributes & kDenyOnlyGroup) == 0;
  }
  return false;
}

}  // namespace vorrel
