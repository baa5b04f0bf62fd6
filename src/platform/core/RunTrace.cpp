/*
 * Builds one JSON line per call from a process-wide list of named callbacks, run in list order.
 * Replacing a section keeps its place; removing it and adding it again moves it to the end.
 */
#include "platform/core/RunTrace.h"

#include <algorithm>
#include <cassert>
#include <utility>
#include <vector>

namespace pepper {

namespace {
std::vector<std::pair<std::string, RunTrace::Section>>& sections() {
    static std::vector<std::pair<std::string, RunTrace::Section>> s;
    return s;
}
}  // namespace

void RunTrace::AddSection(const std::string& key, Section section) {
    assert(key != "frame" && key != "time" && "frame and time are written by the app");
    auto& list = sections();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.first == key; });
    if (it != list.end())
        it->second = std::move(section);
    else
        list.emplace_back(key, std::move(section));
}

void RunTrace::RemoveSection(const std::string& key) {
    auto& list = sections();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.first == key; }),
               list.end());
}

std::string RunTrace::Line(long long frame, double time) {
    Json line;
    line["frame"] = frame;
    line["time"] = time;
    // The key test is repeated because the assert in AddSection is gone under NDEBUG, and a
    // section must not overwrite the two values set above.
    for (const auto& [key, section] : sections())
        if (section && key != "frame" && key != "time") line[key] = section();
    return line.dump();
}

}  // namespace pepper
