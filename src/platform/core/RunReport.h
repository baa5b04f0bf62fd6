#pragma once
// The JSON summary a run writes at exit (`--report FILE`). The app fills the frame figures;
// game code adds its own sections (the character, the tongue, the run's counters).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace pepper {

class RunReport {
public:
    using Section = std::function<nlohmann::json()>;
    /// Adds (or replaces) a top-level key whose value is computed when the report is written.
    static void AddSection(const std::string& key, Section section);
    static void RemoveSection(const std::string& key);
    /// Every section's current value merged into `report`.
    static void Fill(nlohmann::json& report);
};

}  // namespace pepper
