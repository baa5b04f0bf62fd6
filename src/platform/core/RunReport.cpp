/*
 * Keeps a process-wide map of named callbacks and runs them in key order when a report is filled,
 * skipping empty ones and overwriting keys the report already has.
 */
#include "platform/core/RunReport.h"

#include <map>

namespace pepper {

namespace {
std::map<std::string, RunReport::Section>& sections() {
    static std::map<std::string, RunReport::Section> s;
    return s;
}
}  // namespace

void RunReport::AddSection(const std::string& key, Section section) {
    sections()[key] = std::move(section);
}
void RunReport::RemoveSection(const std::string& key) {
    sections().erase(key);
}
void RunReport::Fill(nlohmann::json& report) {
    for (auto& [key, section] : sections())
        if (section) report[key] = section();
}

}  // namespace pepper
