/*
 * Gives store tests a scratch directory and small helpers for looking at what lands on disk, as
 * raw bytes or through SQLite. A test keeps a TempDir alive for as long as it needs the files,
 * builds paths with its slash operator and hands them to the helpers. Each helper opens and closes
 * its file within the call, so the helpers share no state.
 */
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace jv::test {

// A fresh directory per test, removed after it.
struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jv-store-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; path is set only once the directory exists.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::filesystem::remove_all(path, ec);
    }
    // Two copies would own the same directory, and the first one destroyed would delete it under
    // the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

inline std::string ReadFile(const std::string& file) {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteFile(const std::string& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::vector<std::string> DirectoryNames(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order; sorting lets a test compare against a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs one SQL statement on its own connection and returns the first column
// of every row, "|"-joined; "error: ..." when it fails.
inline std::string Query(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    // Without the create flag a missing file is reported as an error instead of becoming a new
    // empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
        // SQLite can hand back a handle even when opening fails. It has to be closed, and only
        // after its message has been copied.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc == SQLITE_OK) while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (!out.empty()) out += "|";
        auto* t = sqlite3_column_text(stmt, 0);
        out += t ? reinterpret_cast<const char*>(t) : "NULL";
    }
    // Failures of prepare and of a later step both end here, and the error replaces any rows
    // already collected.
    if (rc != SQLITE_DONE) out = std::string("error: ") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace jv::test
