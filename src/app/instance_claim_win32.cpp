#include "app/instance_claim_win32.h"

#include "base/trace_win32.h"

namespace vorrel {
namespace {

constexpr wchar_t kInstanceMutexName[] = L"Local\\Vorrel.MainWindow.Instance";
constexpr wchar_t kExitingEventName[] = L"Local\\Vorrel.MainWindow.Exiting";
constexpr DWORD kLookMs = 100;

bool HolderIsExiting() {
  OwnedHandle exiting(OpenEventW(SYNCHRONIZE, FALSE, kExitingEventName));
  return exiting && WaitForSingleObject(exiting.get(), 0) == WAIT_OBJECT_0;
}

}  // namespace

InstanceClaim::Outcome InstanceClaim::Claim(int patienceMs) {
  OwnedHandle mutex(CreateMutexW(nullptr, TRUE, kInstanceMutexName));
  const DWORD error = GetLastError();
  if (!mutex) {
    // Held by a program of another account. Any other failure leaves the
    // program without the name, as a system without named objects would.
    if (error == ERROR_ACCESS_DENIED) return Outcome::kRunning;
    VORREL_TRACE_FAILED("CreateMutexW(instance)", error);
    return Outcome::kOurs;
  }
  if (error != ERROR_ALREADY_EXISTS) {
    Take(std::move(mutex));
    return Outcome::kOurs;
  }
  // Taken: by a program that stays, or by one on its way out, whose end
  // hands the mutex to this wait (abandoned, as its owner thread ends).
  // The mutex is looked at first: a holder that has just ended no longer
  // says it is exiting.
  for (int waited = 0; waited < patienceMs; waited += kLookMs) {
    const DWORD result = WaitForSingleObject(mutex.get(), kLookMs);
    if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) {
      Take(std::move(mutex));
      return Outcome::kOurs;
    }
    if (!HolderIsExiting()) return Outcome::kRunning;
  }
  return Outcome::kStillExiting;
}

void InstanceClaim::Take(OwnedHandle mutex) {
  mutex_ = std::move(mutex);
  exiting_.reset(CreateEventW(nullptr, TRUE, FALSE, kExitingEventName));
  // Without it a second start during the exit brings nothing forward.
  if (!exiting_) VORREL_TRACE_FAILED("CreateEventW(exiting)");
  if (exiting_) ResetEvent(exiting_.get());
}

void InstanceClaim::AnnounceExit() {
  if (exiting_) SetEvent(exiting_.get());
}

}  // namespace vorrel
