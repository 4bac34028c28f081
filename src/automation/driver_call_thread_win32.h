// Runs calls that reach the display driver on one long-lived thread.
//
// Under Wine every thread that asks the display driver something (the cursor
// position, the scan code of a key) gets an X connection of its own, which
// is closed again when the thread ends. With dozens of workers ending at once
// those closings have corrupted Wine's memory and aborted the whole process.
// Asking from one thread keeps it to one connection for the process's life;
// on Windows the price is a thread switch per call, made once per binding
// and per unusual key.
#pragma once

#include <functional>

namespace vorrel {

// Runs `call` on the driver-call thread and returns when it has finished.
void RunOnDriverCallThread(const std::function<void()>& call);

}  // namespace vorrel
