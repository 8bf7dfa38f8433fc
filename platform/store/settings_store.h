#pragma once

#include <cstddef>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/stored_value.h"

namespace jv {

struct StoredEntry {
    std::string key;
    StoredValue value;
};

// The game's persistent key-value store: one SQLite database, settings.db,
// per data directory, opened once in WAL mode. Reads come from a cache loaded
// at open; a write goes to both and is committed before the call returns, so
// it survives a crash of the game (Save() makes it survive a power cut too).
// Every write and delete is reported to the trace ("pref", "pref-delete").
class SettingsStore {
public:
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens dir/settings.db, creating both as needed; an empty dir means
    // DefaultDirectory(). Never fails: a database that cannot be read is moved
    // aside to settings.db.corrupt-<unix time> (with its -wal and -shm) and a
    // fresh one started; if even that is impossible the store runs in memory
    // on defaults. A database that is only busy, read-only or on a full disk
    // is left alone: its values are read and used, changes stay in memory.
    // Either way one line goes to `notices`, which must outlive the store.
    static std::unique_ptr<SettingsStore> OpenDirectory(const std::string& dir,
                                                        std::ostream& notices = std::cerr);
    // Nothing on disk: tests, and the store in use when nothing was opened.
    static std::unique_ptr<SettingsStore> InMemory();
    // SDL's pref path for "Jollyvale"; empty when SDL cannot give one.
    static std::string DefaultDirectory();

    // The store PlayerPrefs talks to: an in-memory one until SetCurrent.
    static SettingsStore& Current();
    // Installs `store` (nullptr: a fresh in-memory one on next use) and hands
    // back the previous store, if one was made.
    static std::unique_ptr<SettingsStore> SetCurrent(std::unique_ptr<SettingsStore> store);

    // Makes `store` current for a scope and puts the previous one back after.
    class Scope {
    public:
        explicit Scope(std::unique_ptr<SettingsStore> store = InMemory())
            : previous_(SetCurrent(std::move(store))) {}
        ~Scope() { SetCurrent(std::move(previous_)); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        SettingsStore& store() const { return Current(); }

    private:
        std::unique_ptr<SettingsStore> previous_;
    };

    // nullptr when absent. Valid until the key is next written or deleted.
    const StoredValue* Find(const std::string& key) const;
    // The cache always takes the change; false means it could not be
    // committed (said once on the notices stream), or the file is read-only,
    // and the change lasts until exit.
    bool Set(const std::string& key, StoredValue value);
    bool Delete(const std::string& key);
    bool DeleteAll();
    // Checkpoints the log into the database file with full syncs.
    bool Save();

    std::vector<StoredEntry> Entries() const;  // in key order
    std::size_t size() const;
    // False in memory, including the fallback for an unusable database.
    bool persistent() const;
    // True when the values came from disk, even if changes cannot go back.
    bool readable() const;
    const std::string& path() const;  // the database file; empty in memory

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace jv
