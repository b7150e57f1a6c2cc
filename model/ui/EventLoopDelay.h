#pragma once

#include "platform/Services.h"

// The program's waits (retry loops, the pause before the login after a logout): the user-interface
// thread waits in an event loop of its own, so that the windows keep painting, while the user's
// input waits until the wait is over, as it would behind a sleeping thread.
class CEventLoopDelay final : public platform::IDelay {
public:
    void Sleep(int milliseconds) override;
};
