/*
 * Keeps the flag in a function-local static, 0 until first set.
 */
#include "model/NoStatisticsFlag.h"

namespace {

std::uint8_t& Flag() {
    static std::uint8_t flag = 0;
    return flag;
}

} // namespace

std::uint8_t GetNoStatisticsFlag() {
    return Flag();
}

void SetNoStatisticsFlag(std::uint8_t flag) {
    Flag() = flag;
}
