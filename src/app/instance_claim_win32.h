// One program per session. The first start holds a named mutex for as long
// as its process lives; a later start finds the name taken and brings the
// running program forward instead, unless that program is on its way out:
// then it waits for the end (the program saves its settings and action
// area on the way) and takes the name over.
#pragma once

#include <windows.h>

#include "ui/kit/owned_win32.h"

namespace vorrel {

class InstanceClaim {
 public:
  enum class Outcome {
    kOurs,          // this process is the program
    kRunning,       // another start is the program and stays
    kStillExiting,  // another start is ending and did not end in time
  };

  // Takes the name, or says who has it. A name this account may not open
  // (ERROR_ACCESS_DENIED: the program runs under another account) counts
  // as running. Waits while the holder is ending, at most `patienceMs`.
  Outcome Claim(int patienceMs = kPatienceMs);
  // From now on a later start waits for this process's end.
  void AnnounceExit();

  // Longer than the program's exit takes: its workers get 3 s to let go.
  static constexpr int kPatienceMs = 30000;

 private:
  // Once the name is ours: the sign of our exit, cleared (a start that
  // waited for the program before may still hold it, set).
  void Take(OwnedHandle mutex);

  OwnedHandle mutex_;   // owned for the life of the process
  OwnedHandle exiting_; // set when this program begins to end
};

}  // namespace vorrel
