#include "platform/store/SqlitePreferenceStore.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include <sqlite3.h>

#include "platform/log/Log.h"

namespace pepper {
namespace {

// The type column: which alternative of the value the row holds.
constexpr int TYPE_INT = 0;
constexpr int TYPE_FLOAT = 1;
constexpr int TYPE_TEXT = 2;

// After a checkpoint the write-ahead log is cut back to this size: a log that once grew (a large
// save, or one that filled the disk) does not keep holding the space.
constexpr int WAL_SIZE_LIMIT = 64 * 1024;

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* JOURNAL_SUFFIXES[] = {"-wal", "-shm", "-journal"};

// Finalises a statement on every path out of a scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt); }
};

std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// Codes that say the file itself is not a preference database we can use, as opposed to codes
// that say we could not get at it right now (busy, no permission, disk full); only the first kind
// may move a file aside. SQLITE_ERROR is what a table of another shape gives ("no such column").
bool IsUnreadable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
    return std::filesystem::path(p.native() + suffix);
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file_) : file(std::move(file_)) {
    std::string why;
    OpenResult result = TryOpen(why);
    if (result == OpenResult::Unreadable) {
        std::filesystem::path aside;
        std::string moveWhy;
        if (!MoveAside(aside, moveWhy)) {
            Log::Error(
                "Preference store {} is not a readable database ({}) and could not be moved aside ({}); "
                "preferences will not be kept",
                file.string(), why, moveWhy);
            return;
        }
        Log::Warning(
            "Preference store {} is not a readable database ({}); moved it aside to {} and started a "
            "fresh one",
            file.string(), why, aside.string());
        result = TryOpen(why);
    }
    if (result != OpenResult::Ok) {
        Log::Error("Could not open the preference store {}: {}; preferences will not be kept", file.string(),
                   why);
        Close();
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Save();
    Close();
}

SqlitePreferenceStore::OpenResult SqlitePreferenceStore::TryOpen(std::string& why) {
    Close();
    cache.DeleteAll();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        why = Describe(db, rc);
        Close();
        return IsUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game holding the file for a moment is not a reason to give up on it.
    sqlite3_busy_timeout(db, 2000);

    // A file we may not write (its permissions, a read-only disk) is read and left as it is: it is
    // never moved aside, whatever reading it gives.
    readOnly = sqlite3_db_readonly(db, "main") == 1;
    auto fail = [&](int code) {
        why = Describe(db, code);
        Close();
        return IsUnreadable(code) && !readOnly ? OpenResult::Unreadable : OpenResult::Failed;
    };
    if (readOnly) {
        Log::Error("Preference store {} is read-only: its values are read, changes will not be kept",
                   file.string());
        Statement select;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &select.stmt, nullptr);
        if ((rc & 0xff) == SQLITE_CANTOPEN) {
            // A log-journal database on a read-only disk cannot make its shared-memory file. Read
            // it as the fixed file it is there (a cleanly closed store has no log left to replay).
            sqlite3_finalize(select.stmt);
            select.stmt = nullptr;
            Close();
            std::string uri = "file:";
            for (char c : file.string()) {
                if (c == '%' || c == '?' || c == '#') {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                    uri += hex;
                } else {
                    uri += c;
                }
            }
            uri += "?immutable=1";
            if ((rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)) !=
                SQLITE_OK)
                return fail(rc);
            rc =
                sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &select.stmt, nullptr);
        }
        if (rc != SQLITE_OK)
            return (rc & 0xff) == SQLITE_ERROR ? OpenResult::Ok : fail(rc);  // no table: nothing stored
        return ReadAll(select.stmt, why) ? OpenResult::Ok : fail(SQLITE_CORRUPT);
    }

    // The first statement that reads the file: a file that is not SQLite fails here (NOTADB).
    // WAL with synchronous=FULL syncs the log on every commit, so a committed Save() survives a
    // kill or power loss; one sync per Save() rather than the rollback journal's several.
    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(WAL_SIZE_LIMIT);
    if ((rc = sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

    {
        Statement check;
        if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.stmt, nullptr)) != SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!verdict || std::string(verdict) != "ok") {
            // The verdict lists every damaged page; the first few lines say enough for the log.
            std::string text = verdict ? verdict : "no answer";
            for (char& c : text)
                if (c == '\n') c = ' ';
            if (text.size() > 160) text = text.substr(0, 160) + "...";
            why = "integrity check failed: " + text;
            Close();
            return OpenResult::Unreadable;
        }
    }

    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS preferences ("
                      "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    Statement select;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM preferences", -1, &select.stmt,
                                 nullptr)) != SQLITE_OK)
        return fail(rc);
    if (!ReadAll(select.stmt, why)) return fail(lastStep);
    // A log an earlier run left large (it filled the disk, say) is folded in and cut back now.
    checkpointPending = !Checkpoint();
    return OpenResult::Ok;
}

bool SqlitePreferenceStore::Checkpoint() {
    return db &&
           sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

bool SqlitePreferenceStore::ReadAll(sqlite3_stmt* select, std::string& why) {
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_int(select, 1)) {
            case TYPE_INT:
                cache.Put(key, sqlite3_column_int(select, 2));
                break;
            case TYPE_FLOAT:
                // SQLite keeps a NaN as NULL.
                cache.Put(key, sqlite3_column_type(select, 2) == SQLITE_NULL
                                   ? NAN
                                   : static_cast<float>(sqlite3_column_double(select, 2)));
                break;
            case TYPE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                cache.Put(
                    key, std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2))));
                break;
            }
            default:
                Log::Warning("Preference store {}: key \"{}\" has unknown type {}; ignored", file.string(),
                             key, sqlite3_column_int(select, 1));
        }
    }
    lastStep = rc;
    if (rc != SQLITE_DONE) why = Describe(db, rc);
    return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::MoveAside(std::filesystem::path& aside, std::string& why) {
    Close();
    const std::string base = ".corrupt-" + Timestamp();
    aside = WithSuffix(file, base);
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = WithSuffix(file, base + "-" + std::to_string(n));
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    for (const char* suffix : JOURNAL_SUFFIXES) {
        const auto journal = WithSuffix(file, suffix);
        if (!std::filesystem::exists(journal, ec)) continue;
        std::filesystem::rename(journal, WithSuffix(aside, suffix), ec);
        // A journal left beside the fresh database would be replayed into it: remove it if it cannot move.
        if (ec) std::filesystem::remove(journal, ec);
    }
    return true;
}

void SqlitePreferenceStore::Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return cache.GetInt(key, defaultValue);
}
void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

float SqlitePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return cache.GetFloat(key, defaultValue);
}
void SqlitePreferenceStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

std::string SqlitePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return cache.GetString(key, defaultValue);
}
void SqlitePreferenceStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const {
    return cache.HasKey(key);
}

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (!cache.HasKey(key)) return;
    cache.DeleteKey(key);
    dirty.insert(key);
}

void SqlitePreferenceStore::DeleteAll() {
    cache.DeleteAll();
    dirty.clear();
    clearAll = true;
}

void SqlitePreferenceStore::Put(const std::string& key, MemoryPreferenceStore::Value value) {
    if (const auto* old = cache.Find(key); old && *old == value) return;
    cache.Put(key, std::move(value));
    dirty.insert(key);
}

void SqlitePreferenceStore::Save() {
    if (dirty.empty() && !clearAll) return;
    if (!db || readOnly) {
        if (!warnedNotPersistent)
            Log::Warning("Preferences not saved: {} {}", file.string(),
                         db ? "is read-only" : "could not be opened");
        warnedNotPersistent = true;
        return;
    }
    // A failed save may have left the log holding the disk's last space: cut it back first.
    if (checkpointPending) checkpointPending = !Checkpoint();

    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Could not save preferences to {}: {}", file.string(), Describe(db, rc));
        checkpointPending = true;
        return;
    }
    auto write = [&]() -> int {
        if (clearAll) {
            int r = sqlite3_exec(db, "DELETE FROM preferences", nullptr, nullptr, nullptr);
            if (r != SQLITE_OK) return r;
        }
        Statement upsert, remove;
        int r = sqlite3_prepare_v2(
            db, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert.stmt,
            nullptr);
        if (r != SQLITE_OK) return r;
        r = sqlite3_prepare_v2(db, "DELETE FROM preferences WHERE key = ?1", -1, &remove.stmt, nullptr);
        if (r != SQLITE_OK) return r;
        for (const std::string& key : dirty) {
            const MemoryPreferenceStore::Value* value = cache.Find(key);
            sqlite3_stmt* stmt = value ? upsert.stmt : remove.stmt;
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                if (const int* i = std::get_if<int>(value)) {
                    sqlite3_bind_int(stmt, 2, TYPE_INT);
                    sqlite3_bind_int(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(value)) {
                    sqlite3_bind_int(stmt, 2, TYPE_FLOAT);
                    sqlite3_bind_double(stmt, 3, *f);
                } else {
                    const std::string& s = std::get<std::string>(*value);
                    sqlite3_bind_int(stmt, 2, TYPE_TEXT);
                    sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            r = sqlite3_step(stmt);
            if (r != SQLITE_DONE) return r;
        }
        return SQLITE_OK;
    };
    rc = write();
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("Could not save preferences to {}: {}", file.string(), Describe(db, rc));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The rolled-back frames still take room in the log: on a full disk nothing else can be
        // written until the log is checkpointed and truncated. The changes stay pending.
        checkpointPending = !Checkpoint();
        return;
    }
    dirty.clear();
    clearAll = false;
}

}  // namespace pepper
