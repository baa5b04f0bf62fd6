#include "util/DateTimeExtensions.h"

#include <ctime>

#include <fmt/format.h>

namespace pepper {

std::string ToTalloString(std::chrono::system_clock::time_point date) {
    using namespace std::chrono;
    // floor, not the default truncation toward zero, so a moment before 1970 keeps its second.
    const std::time_t secondsSinceEpoch = system_clock::to_time_t(floor<seconds>(date));
    std::tm local{};
    if (!localtime_r(&secondsSinceEpoch, &local)) return {};
    // tm_gmtoff is east of UTC in seconds: the sign the format wants.
    const long offset = local.tm_gmtoff;
    const long offsetMinutes = (offset < 0 ? -offset : offset) / 60;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                       offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
}

}  // namespace pepper
