// The generated version header against the version written in project(), which CMake passes
// in as ZORVANE_PROJECT_VERSION: the parts, the shown form and the build date's text.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "generated/version.h"

namespace {

const int DateTextSize = 16; // "Mmm dd yyyy" and its terminator

TEST(VersionHeader, PartsAndShownFormFollowTheProjectVersion) {
    int major = -1, minor = -1, patch = -1;
    ASSERT_EQ(std::sscanf(ZORVANE_PROJECT_VERSION, "%d.%d.%d", &major, &minor, &patch), 3);
    EXPECT_EQ(ZORVANE_VERSION_MAJOR, major);
    EXPECT_EQ(ZORVANE_VERSION_MINOR, minor);
    EXPECT_EQ(ZORVANE_VERSION_PATCH, patch);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%d.%02d", major, minor);
    EXPECT_STREQ(ZORVANE_VERSION_TEXT, shown);
}

TEST(VersionHeader, BuildDateIsTheEpochsDayWrittenAsDateMacroWritesIt) {
    const std::time_t epoch = ZORVANE_SOURCE_DATE_EPOCH;
    std::tm day = {};
    ASSERT_NE(gmtime_r(&epoch, &day), nullptr);
    // The C locale's month names; %e pads the day with a blank, as __DATE__ does.
    char expected[DateTextSize];
    ASSERT_GT(std::strftime(expected, sizeof expected, "%b %e %Y", &day), 0u);
    EXPECT_STREQ(ZORVANE_BUILD_DATE, expected);
}

} // namespace
