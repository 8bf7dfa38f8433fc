#include "platform/store/settings_store.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace jv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseName = "settings.db";
// Another process (the settings command) may hold the database briefly.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    // No declared type: the storage class (integer, real, text) is the value's type.
    " value NOT NULL CHECK(typeof(value) IN ('integer', 'real', 'text'))"
    ") WITHOUT ROWID";

// Floats compare by bits: -0.0 must not be skipped as equal to 0.0, and a NaN
// written twice is still the same value.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Faults that say nothing about the file's health: leave it where it is.
bool IsTransient(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

std::string ErrorText(const std::error_code& ec) { return ec.message(); }

}  // namespace

// An empty or missing file is fine: SQLite makes a database of it.
bool LooksLikeDatabase(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return true;
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return true;
    return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", sizeof header) == 0;
}

struct SettingsStore::Impl {
    std::map<std::string, StoredValue> cache;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string path;
    std::ostream* notices = &std::cerr;
    // Once a commit failed the cache is ahead of the file: stop skipping
    // writes that match the cache.
    bool writeFailed = false;
    // Values read from a file that cannot take changes.
    bool loaded = false;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&upsert, &remove, &removeAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);  // the last connection checkpoints and drops the log
        db = nullptr;
    }

    void Notice(const std::string& line) { *notices << "settings: " << line << std::endl; }

    // On failure the connection is closed again and `why` says what went wrong.
    int Open(const std::string& file, std::string& why) {
        // SQLite opens (and on close deletes) a "-wal" beside any file it is
        // handed; garbage is turned away before that can happen to its log.
        if (!LooksLikeDatabase(file)) {
            why = "file is not a database";
            return SQLITE_NOTADB;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            rc = Prepare(why);
        } else {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        if (rc != SQLITE_OK) {
            Close();
            cache.clear();
        }
        return rc;
    }

    int Exec(const char* sql, std::string& why) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) why = sqlite3_errmsg(db);
        return rc;
    }

    int Prepare(std::string& why) {
        // A file that is not a database first fails here, with SQLITE_NOTADB.
        // Read-only checks first: a file we are about to move aside must stay
        // byte for byte as we found it.
        if (int rc = QuickCheck(why)) return rc;
        if (int rc = CheckShape(why)) return rc;
        if (int rc = Exec("PRAGMA journal_mode=WAL", why)) return rc;
        if (int rc = Exec("PRAGMA synchronous=NORMAL", why)) return rc;
        if (int rc = Exec(kSchema, why)) return rc;
        const std::pair<const char*, sqlite3_stmt**> statements[] = {
            {"INSERT INTO prefs(key, value) VALUES(?1, ?2)"
             " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
             &upsert},
            {"DELETE FROM prefs WHERE key = ?1", &remove},
            {"DELETE FROM prefs", &removeAll},
        };
        for (auto [sql, stmt] : statements)
            if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) {
                why = sqlite3_errmsg(db);
                return rc;
            }
        return Load(why);
    }

    // A "prefs" table of some other shape is not ours to write into.
    int CheckShape(std::string& why) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", -1, &stmt, nullptr);
        bool exists = rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) > 0;
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return rc;
        }
        if (!exists) return SQLITE_OK;
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs LIMIT 0", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            rc = SQLITE_CORRUPT;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    int QuickCheck(std::string& why) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
        std::string first;
        int rows = 0;
        if (rc == SQLITE_OK) while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (rows++ == 0)
                if (auto* text = sqlite3_column_text(stmt, 0)) first = reinterpret_cast<const char*>(text);
        }
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
        } else if (rows != 1 || first != "ok") {
            why = "integrity check: " + first;
            rc = SQLITE_CORRUPT;
        } else {
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc;
    }

    int Load(std::string& why) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto* k = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            // Rows this build cannot represent (written by hand or by another
            // version) read as absent rather than as a clamped value.
            switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                    if (v >= INT_MIN && v <= INT_MAX) cache[key] = static_cast<int>(v);
                    break;
                }
                case SQLITE_FLOAT: {
                    double v = sqlite3_column_double(stmt, 1);
                    if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) cache[key] = static_cast<float>(v);
                    break;
                }
                case SQLITE_TEXT: {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                    cache[key] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
                    break;
                }
                default:
                    break;
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        else why = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return rc;
    }

    // Runs a kept statement with its bindings; autocommit makes it durable
    // against a crash of the game by the time it returns.
    bool Run(sqlite3_stmt* stmt, const std::string& what) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc == SQLITE_DONE) return true;
        if (!writeFailed)
            Notice("could not save " + what + " to " + path + " (" + sqlite3_errmsg(db) +
                   "); changes last until the game quits");
        writeFailed = true;
        return false;
    }

    bool Write(const std::string& key, const StoredValue& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&value)) sqlite3_bind_int(upsert, 2, *i);
        else if (auto* f = std::get_if<float>(&value)) sqlite3_bind_double(upsert, 2, *f);
        else {
            auto& s = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Run(upsert, "'" + key + "'");
    }

    bool Erase(const std::string& key) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(remove, "the deletion of '" + key + "'");
    }

    // Loads the values over a read-only connection and closes it again; a log
    // that cannot be opened (no -shm and a read-only directory) is skipped by
    // reading the main file as it stands.
    bool ReadOnce(const std::string& file, std::string& why) {
        if (!LooksLikeDatabase(file) || !std::filesystem::exists(file)) return false;
        for (const char* flavour : {"", "?immutable=1"}) {
            std::string uri = "file:" + UriPath(file) + flavour;
            cache.clear();
            int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_busy_timeout(db, kBusyTimeoutMs);
                rc = QuickCheck(why);
                if (rc == SQLITE_OK) rc = CheckShape(why);
                if (rc == SQLITE_OK && HasPrefs()) rc = Load(why);
            } else {
                why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            }
            Close();
            if (rc == SQLITE_OK) return true;
        }
        cache.clear();
        return false;
    }

    bool HasPrefs() {
        sqlite3_stmt* stmt = nullptr;
        bool exists = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &stmt, nullptr) ==
                          SQLITE_OK &&
                      sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
        return exists;
    }

    static std::string UriPath(const std::string& file) {
        std::string out;
        for (unsigned char c : file) {
            if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
        return out;
    }

    // Moves the file and its log aside under a name not yet taken: an older
    // corrupt copy is never overwritten. Returns the new name, empty on failure.
    std::string MoveAside(const std::string& file, std::string& why) {
        std::string base = file + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
        std::string aside = base;
        std::error_code ec;
        for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec);
             ++n)
            aside = base + "." + std::to_string(n);
        fs::rename(file, aside, ec);
        if (ec) {
            why = ErrorText(ec);
            return {};
        }
        // A stale log left behind would be replayed into the fresh database.
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
        return aside;
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

std::string SettingsStore::DefaultDirectory() {
    // Works without SDL_Init; creates the directory as a side effect.
    char* p = SDL_GetPrefPath("Jollyvale", "Jollyvale");
    if (!p) return {};
    std::string dir = p;
    SDL_free(p);
    return dir;
}

std::unique_ptr<SettingsStore> SettingsStore::OpenDirectory(const std::string& dir, std::ostream& notices) {
    auto impl = std::make_unique<Impl>();
    impl->notices = &notices;
    auto inMemory = [&](const std::string& line) {
        impl->Notice(line + "; running on defaults, changes will not be saved");
        return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
    };

    std::string where = dir.empty() ? DefaultDirectory() : dir;
    if (where.empty()) return inMemory(std::string("no data directory (") + SDL_GetError() + ")");
    std::error_code ec;
    fs::create_directories(where, ec);
    if (ec) return inMemory("cannot create " + where + " (" + ErrorText(ec) + ")");
    std::string file = (fs::path(where) / kDatabaseName).string();

    std::string why;
    int rc = impl->Open(file, why);
    if (rc != SQLITE_OK) {
        if (IsTransient(rc)) {
            // A read-only file, a full disk or a busy writer still leaves the
            // values readable: play with them and say once that nothing is saved.
            std::string readWhy;
            if (impl->ReadOnce(file, readWhy)) {
                impl->Notice("cannot save to " + file + " (" + why + "); using its values, changes will not be saved");
                impl->loaded = true;
                impl->path = file;
                return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
            }
            return inMemory("cannot use " + file + " (" + why + ")");
        }
        std::string moveWhy;
        std::string aside = impl->MoveAside(file, moveWhy);
        if (aside.empty())
            return inMemory(file + " could not be read (" + why + ") nor moved aside (" + moveWhy + ")");
        std::string freshWhy;
        if (impl->Open(file, freshWhy) != SQLITE_OK)
            return inMemory(file + " could not be read (" + why + "), moved it to " + aside +
                            ", and a fresh one failed too (" + freshWhy + ")");
        impl->Notice(file + " could not be read (" + why + "); moved it to " + aside +
                     " and started on defaults");
    }
    impl->path = file;
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
}

namespace {
std::unique_ptr<SettingsStore>& CurrentSlot() {
    static std::unique_ptr<SettingsStore> current;
    return current;
}
}  // namespace

SettingsStore& SettingsStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = InMemory();
    return *slot;
}

std::unique_ptr<SettingsStore> SettingsStore::SetCurrent(std::unique_ptr<SettingsStore> store) {
    auto previous = std::move(CurrentSlot());
    CurrentSlot() = std::move(store);
    return previous;
}

const StoredValue* SettingsStore::Find(const std::string& key) const {
    auto it = impl_->cache.find(key);
    return it == impl_->cache.end() ? nullptr : &it->second;
}

bool SettingsStore::Set(const std::string& key, StoredValue value) {
    // SQLite turns NaN into NULL, which the table refuses: the value would
    // live in memory only and be gone after a restart. Refuse it up front.
    if (auto* f = std::get_if<float>(&value); f && std::isnan(*f)) {
        impl_->Notice("not saving '" + key + "': NaN is not a value");
        return false;
    }
    auto& cache = impl_->cache;
    auto it = cache.find(key);
    bool unchanged = it != cache.end() && SameValue(it->second, value) && !impl_->writeFailed;
    // The runner sets keys every frame: an unchanged value is already on disk.
    // A store read from a file it cannot write says no, as a failed commit would.
    bool ok = impl_->db ? unchanged || impl_->Write(key, value) : !impl_->loaded;
    TraceValue traced = ToTraceValue(value);
    if (it != cache.end()) it->second = std::move(value);
    else cache.emplace(key, std::move(value));
    Trace::Emit("pref", {{"key", key}, {"value", std::move(traced)}});
    return ok;
}

bool SettingsStore::Delete(const std::string& key) {
    bool present = impl_->cache.erase(key) != 0;
    bool ok = impl_->db ? (!present && !impl_->writeFailed) || impl_->Erase(key) : !impl_->loaded;
    Trace::Emit("pref-delete", {{"key", key}});
    return ok;
}

bool SettingsStore::DeleteAll() {
    // Rows the cache skipped at load go too.
    bool ok = impl_->db ? impl_->Run(impl_->removeAll, "the deletion of all keys") : !impl_->loaded;
    auto old = std::move(impl_->cache);
    impl_->cache.clear();
    for (auto& [key, value] : old) Trace::Emit("pref-delete", {{"key", key}});
    return ok;
}

bool SettingsStore::Save() {
    if (!impl_->db) return true;
    std::string why, ignored;
    impl_->Exec("PRAGMA synchronous=FULL", ignored);
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) why = sqlite3_errmsg(impl_->db);
    impl_->Exec("PRAGMA synchronous=NORMAL", ignored);
    if (rc != SQLITE_OK) {
        impl_->Notice("could not checkpoint " + impl_->path + " (" + why + ")");
        return false;
    }
    return true;
}

std::vector<StoredEntry> SettingsStore::Entries() const {
    std::vector<StoredEntry> out;
    out.reserve(impl_->cache.size());
    for (auto& [key, value] : impl_->cache) out.push_back({key, value});
    return out;
}

std::size_t SettingsStore::size() const { return impl_->cache.size(); }
bool SettingsStore::persistent() const { return impl_->db != nullptr; }
bool SettingsStore::readable() const { return impl_->db != nullptr || impl_->loaded; }
const std::string& SettingsStore::path() const { return impl_->path; }

}  // namespace jv
