#include "util/DateTimeExtensions.h"

#include <ctime>

#include <fmt/format.h>

namespace pepper {

namespace {
// `date` in local time; `fraction` is appended between the seconds and the offset.
std::string FormatLocal(std::chrono::system_clock::time_point date, bool withFraction) {
    using namespace std::chrono;
    // floor, not the default truncation toward zero, so a moment before 1970 keeps its second.
    const auto whole = floor<seconds>(date);
    const std::time_t secondsSinceEpoch = system_clock::to_time_t(whole);
    std::tm local{};
    if (!localtime_r(&secondsSinceEpoch, &local)) return {};
    std::string fraction;
    if (withFraction) {
        const auto ticks =
            duration_cast<duration<long long, std::ratio<1, 10'000'000>>>(date - whole).count();
        fraction = fmt::format(".{:07}", ticks);
    }
    // tm_gmtoff is east of UTC in seconds: the sign the format wants.
    const long offset = local.tm_gmtoff;
    const long offsetMinutes = (offset < 0 ? -offset : offset) / 60;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{}{:02}:{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, fraction,
                       offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
}
}  // namespace

std::string ToTalloString(std::chrono::system_clock::time_point date) {
    return FormatLocal(date, false);
}

std::string ToRoundTripString(std::chrono::system_clock::time_point date) {
    return FormatLocal(date, true);
}

}  // namespace pepper
