#pragma once

#include <functional>
#include <string_view>

namespace testing_support {

// Runs `work` in a forked child process that ends at the interruption point as a kill there
// would: nothing of the child is cleaned up. True when the child ended at the point; false when
// it finished without reaching it or ended otherwise.
bool RunKilledAt(std::string_view point, const std::function<void()>& work);

} // namespace testing_support
