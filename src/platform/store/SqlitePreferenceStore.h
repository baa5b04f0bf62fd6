#pragma once
// The preference store the game keeps on disk: one SQLite database file.

#include <filesystem>
#include <set>
#include <string>

#include "platform/store/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pepper {

/// Reads every value when opened and answers Get calls from memory; changes are batched in memory
/// and written in one transaction by Save(), which returns once they are on disk (SQLite's WAL
/// journal, synchronous=FULL). The destructor saves what is still pending.
///
/// A file that is not a readable preference database (not SQLite, damaged, or a table of another
/// shape) is never overwritten: it is renamed to "<name>.corrupt-<yyyyMMdd-HHmmss>" with its
/// journal files, kept, a warning is logged and a fresh database takes its place. When no database
/// can be opened at all (e.g. the folder is not writable) an error is logged and the store keeps its
/// values in memory only; IsPersistent() then reads false. A database file that may not be written
/// (read-only file or disk) is read, left untouched and logged; changes are then kept in memory only.
///
/// A Save() that fails (a full disk, say) is logged and its changes stay pending for the next one.
/// The write-ahead log is then checkpointed and truncated, at once and again before the next save,
/// so the space a failed save took in the log is given back; a store left so by an earlier run is
/// cut back when opened.
class SqlitePreferenceStore : public PreferenceStore {
public:
    /// Opens or creates the database at `file`; its folder must exist.
    explicit SqlitePreferenceStore(std::filesystem::path file);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;

    /// False when the store could not open any database and only keeps values in memory.
    bool IsPersistent() const { return db != nullptr && !readOnly; }
    const std::filesystem::path& File() const { return file; }

private:
    enum class OpenResult { Ok, Unreadable, Failed };
    OpenResult TryOpen(std::string& why);
    bool MoveAside(std::filesystem::path& aside, std::string& why);
    void Close();
    bool ReadAll(sqlite3_stmt* select, std::string& why);
    /// Folds the log into the database and truncates it; false if that failed.
    bool Checkpoint();
    void Put(const std::string& key, MemoryPreferenceStore::Value value);

    std::filesystem::path file;
    sqlite3* db = nullptr;
    MemoryPreferenceStore cache;
    std::set<std::string, std::less<>> dirty;  // keys changed since the last successful Save()
    bool clearAll = false;                     // DeleteAll() since the last successful Save()
    bool warnedNotPersistent = false;
    bool readOnly = false;
    bool checkpointPending = false;  // the log may hold space a failed save took
    int lastStep = 0;
};

}  // namespace pepper
