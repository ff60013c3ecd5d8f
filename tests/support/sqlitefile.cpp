/*
 * Makes and queries SQLite files through the C library, opening and closing a connection within
 * each call. MakeSqliteFile reports trouble through gtest assertions, which leave only that
 * function, so the calling test runs on; SqliteRowCount reports it as -1.
 */
#include "support/sqlitefile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testsupport {

void MakeSqliteFile(const std::filesystem::path& file, const std::string& script) {
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    // The text is copied before sqlite3_free releases it, and the assertion comes last so that a
    // failing script still closes the database.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

long long SqliteRowCount(const std::filesystem::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "select count(*) from \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return count;
}

} // namespace testsupport
