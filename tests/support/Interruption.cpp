/*
 * Runs the work in a forked child whose interruption hook ends it at the named point, then reports
 * from the parent whether the child's exit status matches the interrupted one.
 */
#include "tests/support/Interruption.h"

#include "platform/InterruptionPoint.h"

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

bool RunKilledAt(std::string_view point, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        platform::SetInterruptionHook(platform::KillAt(point));
        work();
        std::_Exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == platform::kInterruptedExitStatus;
}

} // namespace testing_support
