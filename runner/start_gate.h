#pragma once

#include <QString>

namespace kelvora {

inline constexpr char kStartGateMessage[]
    = "Kelvora could not initialize application libraries. Reinstall Kelvora from its complete release package.";

// True when SQLite loads and opens an in-memory database: the places database needs it.
bool sqliteAvailable();

} // namespace kelvora
