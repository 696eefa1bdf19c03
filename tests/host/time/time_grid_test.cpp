// The grid's refusals name the field and its text as the caller calls the
// field ("start" by default, a command's option when it gives one), never
// a command's option of the library's own.
#include <gtest/gtest.h>

#include <string>

#include "time/time_grid.h"

namespace {

TEST(TimeGrid, RefusalsNameTheFieldsAsTheCallerCallsThem)
{
    const struct {
        const char *start, *stop, *step, *says;
    } cases[] = {
        {"0", "abc", "60", "stop abc: expected minutes, as start is given in minutes"},
        {"0", "", "0", "step 0: expected a positive number of minutes"},
        {"1e20", "", "60", "start 1e20: minutes from the epoch beyond the span of the years"},
        {"10", "5", "1", "stop is before start"},
        {"x", "", "60", "start x: expected minutes or an ISO 8601 UTC date-time"},
        {"2026-12-21T00:00:00Z", "5", "60",
         "stop 5: expected an ISO 8601 UTC date-time, as start is one"},
        {"2026-12-21T00:00:00Z", "", "P", "step P: expected minutes or an ISO 8601 duration"},
    };
    for (const auto& c : cases) {
        TimeGrid grid;
        std::string error;
        EXPECT_FALSE(make_time_grid(c.start, c.stop, c.step, grid, error));
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        EXPECT_EQ(error.find("--"), std::string::npos) << error;
    }
    TimeGrid grid;
    std::string error;
    EXPECT_FALSE(make_time_grid("10", "5", "1", grid, error, {"-a", "-b", "-c"}));
    EXPECT_EQ(error, "-b is before -a");
    EXPECT_TRUE(make_time_grid("0", "", "60", grid, error));
    EXPECT_EQ(grid.count, 25);
}

}  // namespace
