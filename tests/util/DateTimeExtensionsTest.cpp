/*
 * Checks that ToTalloString writes a UTC time point as the local date and time with its offset,
 * without fractions. The fixture saves TZ before each test and restores it afterwards, because the
 * zone belongs to the whole process. Each test picks its zone through UseZone before it formats
 * anything.
 */
#include "util/DateTimeExtensions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace pepper {
namespace {

using namespace std::chrono;

// Runs each test under a chosen TZ and puts the process's own back afterwards.
struct DateTimeExtensionsTest : testing::Test {
    std::optional<std::string> oldTz;
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldTz = tz;
    }
    void TearDown() override {
        if (oldTz)
            setenv("TZ", oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable is not enough: tzset makes the C library read it again.
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
};

system_clock::time_point Utc(year_month_day date, int h, int m, int s) {
    return sys_days(date) + hours(h) + minutes(m) + seconds(s);
}

struct ZoneCase {
    const char* tz;  // POSIX rules, so the test does not depend on the zone database
    system_clock::time_point utc;
    const char* expected;
};

TEST_F(DateTimeExtensionsTest, WritesLocalTimeWithItsOffset) {
    // POSIX counts offsets westwards, so the signs are reversed: "IST-5:30" is 5:30 ahead of UTC
    // and must print +05:30.
    const ZoneCase cases[] = {
        {"UTC0", Utc(2019y / 3 / 4, 10, 11, 12), "2019-03-04T10:11:12+00:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2019y / 3 / 4, 9, 11, 12), "2019-03-04T10:11:12+01:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", Utc(2019y / 6 / 1, 12, 3, 22), "2019-06-01T14:03:22+02:00"},
        {"EST5EDT,M3.2.0,M11.1.0", Utc(2019y / 1 / 1, 2, 0, 0), "2018-12-31T21:00:00-05:00"},
        {"EST5EDT,M3.2.0,M11.1.0", Utc(2019y / 7 / 4, 16, 30, 5), "2019-07-04T12:30:05-04:00"},
        {"IST-5:30", Utc(2019y / 12 / 31, 18, 45, 0), "2020-01-01T00:15:00+05:30"},
        {"NST3:30", Utc(2019y / 3 / 4, 10, 11, 12), "2019-03-04T06:41:12-03:30"},
        {"<+1245>-12:45", Utc(2020y / 2 / 28, 12, 0, 0), "2020-02-29T00:45:00+12:45"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        UseZone(c.tz);
        EXPECT_EQ(ToTalloString(c.utc), c.expected);
    }
}

TEST_F(DateTimeExtensionsTest, DropsFractionsOfASecond) {
    UseZone("UTC0");
    EXPECT_EQ(ToTalloString(Utc(2019y / 3 / 4, 10, 11, 12) + milliseconds(999)), "2019-03-04T10:11:12+00:00");
    // This is half a second before the epoch, a negative count. Rounding towards zero would give
    // 1970-01-01T00:00:00, so the fraction must be dropped downwards.
    EXPECT_EQ(ToTalloString(Utc(1969y / 12 / 31, 23, 59, 59) + milliseconds(500)),
              "1969-12-31T23:59:59+00:00");
}

}  // namespace
}  // namespace pepper
