#pragma once

// Status codes that every tier passes up: the results an operation on records, tables, files or a
// dialog has in common. Codes of one area (7002, 5101, ...) are named beside the operations that
// return them. The values are those the program has always returned; they never change.
namespace status {
// A failure, reported to the user where it was found.
inline constexpr int kFailed = 0;
inline constexpr int kOk = 1;
// The user cancelled the operation.
inline constexpr int kCancelled = 2;
// Another record has the name already.
inline constexpr int kNameAlreadyUsed = 2;
// No such row, record or position.
inline constexpr int kNotFound = 4;
inline constexpr int kTableNotOpened = 9;
inline constexpr int kConnectionNotOpened = 42;
inline constexpr int kInternalLogicError = 1000;
} // namespace status
