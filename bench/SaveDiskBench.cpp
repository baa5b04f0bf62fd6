// What the save does when its disk fills up or turns read-only, on a real store file:
//   SaveDiskBench full DIR      DIR on a small file system of its own (bench/save-disk.sh mounts one)
//   SaveDiskBench readonly DIR  DIR holding a store written earlier, now mounted read-only
// Prints what failed, whether the old record stayed whole and whether the next write caught up.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SqlitePreferenceStore.h"
#include "progress/Save.h"

namespace fs = std::filesystem;
using namespace pepper;

namespace {

int Levels(const fs::path& file) {
    SqlitePreferenceStore store(file);
    const auto parsed = Save::Data::FromJson(store.GetString(Save::SAVE_KEY));
    if (!parsed.data || !parsed.dropped.empty()) return -1;
    return parsed.data->levelCompletedCount();
}

void PrintLog(const LogCapture& capture) {
    for (const LogEntry& line : capture.Lines())
        if (line.level != LogLevel::Info) std::printf("  log: %s\n", line.text.c_str());
}

// Fills the file system holding `dir` until it refuses more.
void Fill(const fs::path& filler) {
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    if (!f) return;
    std::vector<char> block(4096, 'x');
    while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    std::fclose(f);
}

int Full(const fs::path& dir) {
    const fs::path file = dir / "preferences.db";
    SqlitePreferenceStore store(file);
    Save save(store);
    save.SaveResult(1, 100, 60, false, false);
    std::printf("before: %d level(s) stored\n", Levels(file));

    Fill(dir / "filler");
    LogCapture capture;
    save.SaveResult(2, 200, 60, true, false);
    save.ToggleMuteSfx();
    save.Serialize();
    std::printf("disk full: the game holds %d level(s); the store holds %d\n", save.GetLevelCompletedCount(),
                Levels(file));
    PrintLog(capture);

    fs::remove(dir / "filler");
    save.SaveResult(3, 300, 60, false, false);
    const int after = Levels(file);
    std::printf("space back: the store holds %d level(s), muteSfx %d\n", after,
                SqlitePreferenceStore(file).GetInt(Save::MUTE_SFX_KEY));
    return after == 3 ? 0 : 1;
}

int ReadOnly(const fs::path& dir) {
    const fs::path file = dir / "preferences.db";
    LogCapture capture;
    SqlitePreferenceStore store(file);
    Save save(store);
    const int before = save.GetLevelCompletedCount();
    save.SaveResult(before + 1, 100, 60, false, false);
    std::printf("read-only: the game holds %d level(s) after a win; the file still holds %d\n",
                save.GetLevelCompletedCount(), Levels(file));
    PrintLog(capture);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: SaveDiskBench full|readonly DIR\n");
        return 2;
    }
    Log::SetStderrLevel(LogLevel::Error);
    const std::string mode = argv[1];
    if (mode == "full") return Full(argv[2]);
    if (mode == "readonly") return ReadOnly(argv[2]);
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
