/*
 * Keeps the installed data system in one file-local pointer; ScopedBankSystem swaps in another and
 * restores the previous one when destroyed.
 */
#include "model/BankSystemServices.h"

namespace {

IBankSystem* g_bankSystem = nullptr;

} // namespace

IBankSystem* BankSystem() {
    return g_bankSystem;
}

void InstallBankSystem(IBankSystem* system) {
    g_bankSystem = system;
}

ScopedBankSystem::ScopedBankSystem(IBankSystem* system) : previous_(g_bankSystem) {
    g_bankSystem = system;
}

ScopedBankSystem::~ScopedBankSystem() {
    g_bankSystem = previous_;
}
