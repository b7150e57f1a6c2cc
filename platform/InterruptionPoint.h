#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Named places inside the operations that replace files (compaction, migration, backups, restores,
// generation), where a process may be killed or another workstation may act. The program sets no
// hook and passing one costs a test of an empty function; a test sets a hook that ends the process
// there as a kill would (std::_Exit, so that nothing is cleaned up) or that does what a second
// workstation would do at that moment.
using InterruptionHook = std::function<void(std::string_view point)>;

// Sets the hook (an empty one removes it); the previous hook is returned.
InterruptionHook SetInterruptionHook(InterruptionHook hook);

// Calls the hook, when one is set, with the point's name.
void InterruptionPoint(std::string_view point);

// The exit status of a process ended at a point by KillAt.
inline constexpr int kInterruptedExitStatus = 86;

// A hook that ends the process at once with kInterruptedExitStatus when `point` is reached.
InterruptionHook KillAt(std::string_view point);

} // namespace platform
