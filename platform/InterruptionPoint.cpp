/*
 * Keeps one process-wide hook in a function-local static, so it exists before any caller first
 * uses it.
 */
#include "platform/InterruptionPoint.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace platform {
namespace {

InterruptionHook& Hook() {
    static InterruptionHook hook;
    return hook;
}

} // namespace

InterruptionHook SetInterruptionHook(InterruptionHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

void InterruptionPoint(std::string_view point) {
    if (const InterruptionHook& hook = Hook())
        hook(point);
}

InterruptionHook KillAt(std::string_view point) {
    // The name is copied into the lambda, because the caller's view may not outlive the hook.
    return [wanted = std::string(point)](std::string_view reached) {
        if (reached == wanted)
            std::_Exit(kInterruptedExitStatus);
    };
}

} // namespace platform
