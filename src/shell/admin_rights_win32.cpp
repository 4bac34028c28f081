#include <windows.h>

#include <memory>

#include "base/trace_win32.h"
#include "shell/admin_rights.h"

namespace vorrel {
namespace {

struct HandleCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

bool ReadTokenGroups(HANDLE token, std::vector<TokenGroup>& groups) {
  DWORD size = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &size);
  if (size == 0) {
    VORREL_TRACE_FAILED("GetTokenInformation(TokenGroups, size)");
    return false;
  }
  std::vector<unsigned char> buffer(size, 0);
  if (!GetTokenInformation(token, TokenGroups, buffer.data(), size, &size)) {
    VORREL_TRACE_FAILED("GetTokenInformation(TokenGroups)");
    return false;
  }
  const auto* list = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < list->GroupCount; ++i) {
    PSID sid = list->Groups[i].Sid;
    if (!sid || !IsValidSid(sid)) continue;
    const auto* bytes = static_cast<const uint8_t*>(sid);
    groups.push_back({std::vector<uint8_t>(bytes, bytes + GetLengthSid(sid)), list->Groups[i].Attributes});
  }
  return true;
}

}  // namespace

bool CheckAdministratorRights(int processId) {
  const DWORD id = processId > 0 ? static_cast<DWORD>(processId) : GetCurrentProcessId();
  // A failure reads as "no rights": the refusal then says so, the trace why.
  OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!process) {
    VORREL_TRACE_FAILED("OpenProcess");
    return false;
  }
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY, &rawToken)) {
    VORREL_TRACE_FAILED("OpenProcessToken");
    return false;
  }
  OwnedHandle token(rawToken);
  std::vector<TokenGroup> groups;
  if (!ReadTokenGroups(token.get(), groups)) return false;
  return HasAdministratorRights(groups);
}

}  // namespace vorrel
