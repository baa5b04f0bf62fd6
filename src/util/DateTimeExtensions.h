#pragma once
// Date formats the game sends to services.

#include <chrono>
#include <string>

namespace pepper {

/// `date` as local time with its offset from UTC, "yyyy-MM-dd'T'HH:mm:sszzz":
/// 2019-03-04T10:11:12+01:00 (UTC gives +00:00). Seconds are truncated; offsets are whole minutes.
/// Uses the process's time zone (TZ).
std::string ToTalloString(std::chrono::system_clock::time_point date);

/// The same with seven fractional-second digits: 2019-03-04T10:11:12.1234567+01:00 (the form in
/// which queued achievements keep their date).
std::string ToRoundTripString(std::chrono::system_clock::time_point date);

}  // namespace pepper
