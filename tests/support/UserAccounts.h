#pragma once

#include <QString>
#include <initializer_list>
#include <memory>
#include <utility>

namespace testing_support {

// Adds an account of each id and name to a user list (a CUserArray), in the order given.
template <typename Users>
void AddAccounts(Users& users, std::initializer_list<std::pair<int, const char*>> accounts) {
    for (const auto& [id, name] : accounts) {
        auto user = std::make_unique<typename Users::Element>();
        user->SetUserId(id);
        user->SetName(QString::fromLatin1(name));
        users.Add(std::move(user));
    }
}

} // namespace testing_support
