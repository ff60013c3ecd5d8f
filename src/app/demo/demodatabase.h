#pragma once
// The demo project's database: an SQLite file of customers and their orders (each order's
// customer a reference), written beside the project, which the data module reads both ways,
// through an alias (TDatabase and TTable) and through a connection (TSQLite3Connection and
// TSQLQuery).

#include <filesystem>

namespace app {

inline constexpr const char* DemoDatabaseFile = "shop.sqlite";

// Writes the database into folder; raises EInOutError with the engine's message when it cannot.
void WriteDemoDatabase(const std::filesystem::path& folder);

} // namespace app
