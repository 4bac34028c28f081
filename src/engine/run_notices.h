// Where a run tells its user, beside the log, of what a worker could not do:
// the program's tray notice, the runner's standard error. Never a box: a box
// would hold the worker (and an unattended run) until someone clicks it.
#pragma once

#include <string>

namespace vorrel {

class RunNotices {
 public:
  virtual ~RunNotices() = default;
  // Called from any worker; must not wait for the thread that shows it.
  virtual void Notice(const std::string& text) = 0;
};

}  // namespace vorrel
