#pragma once

#include <cstdint>

// Set while an item bank of the DOS version in its text format is being imported, whose questions
// carry no usable statistics: their difficulty level is then stored as 0 (easy). The DOS import
// writes it before reading each file (1 text format, 0 binary); it is 0 when the program starts.
std::uint8_t GetNoStatisticsFlag();
void SetNoStatisticsFlag(std::uint8_t flag);
