#pragma once

// User ids with a meaning of their own.
namespace user_id {
inline constexpr int kAdministrator = 0;
// Nobody: no user logged in, an empty secondary-user slot.
inline constexpr int kNoUser = -1;
// Opens a database for every user, without an owner condition.
inline constexpr int kAllUsers = -888;
} // namespace user_id
