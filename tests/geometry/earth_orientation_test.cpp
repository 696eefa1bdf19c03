// Earth orientation from IERS finals files: the fixed columns, linear
// interpolation, the leap second of 2016 December 31, the table's range
// and malformed files. The fixture finals2000A_leap_2016.txt holds ten
// days in the real layout (eight observed, two predicted, then two dates
// without values), with Bulletin B columns on the observed ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orv_tle_geometry.h"

namespace {

const double k_arcsec = 3.141592653589793 / 648000.0;
const std::string k_fixture = std::string(ORV_TLE_GEOMETRY_DATA) + "/finals2000A_leap_2016.txt";

struct Values {
    double ut1_utc, xp, yp, lod;
};

int64_t day_of(const char* date)
{
    int64_t day = 0;
    double second = 0.0;
    EXPECT_EQ(Orv_tools_parse_utc(date, &day, &second), ORV_TOOLS_OK) << date;
    return day;
}

class FinalsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char message[256];
        ASSERT_EQ(Orv_tools_eop_read_file(k_fixture.c_str(), &eop_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
    }
    void TearDown() override { Orv_tools_eop_free(eop_); }

    // The values at `date` plus `second`; false with the message on failure.
    bool at(const char* date, double second, Values& v, std::string* why = nullptr)
    {
        const int64_t day = day_of(date);
        char message[256] = "";
        const int32_t status = Orv_tools_eop_values(eop_, 1, &day, &second, &v.ut1_utc, &v.xp,
                                                    &v.yp, &v.lod, message, sizeof message);
        if (why != nullptr) *why = message;
        return status == ORV_TOOLS_OK;
    }

    Orv_tools_eop* eop_ = nullptr;
};

TEST_F(FinalsFile, GivesTheRowsAtMidnightAndTheirMeanAtNoon)
{
    int64_t first = 0, last = 0;
    ASSERT_EQ(Orv_tools_eop_days(eop_, &first, &last), ORV_TOOLS_OK);
    EXPECT_EQ(first, day_of("2016-12-26"));
    EXPECT_EQ(last, day_of("2017-01-04"));  // the predictions count, the bare dates do not

    Values v{};
    ASSERT_TRUE(at("2016-12-27", 0.0, v));
    EXPECT_NEAR(v.ut1_utc, -0.5856800, 1e-12);
    EXPECT_NEAR(v.xp, 0.032020 * k_arcsec, 1e-18);
    EXPECT_NEAR(v.yp, 0.273080 * k_arcsec, 1e-18);
    ASSERT_TRUE(at("2016-12-27", 43200.0, v));
    EXPECT_NEAR(v.ut1_utc, (-0.5856800 - 0.5870700) / 2, 1e-12);
    EXPECT_NEAR(v.xp, (0.032020 + 0.033540) / 2 * k_arcsec, 1e-18);
    EXPECT_NEAR(v.yp, (0.273080 + 0.274060) / 2 * k_arcsec, 1e-18);
    // The excess length of day is the day's loss of UT1: 1.39 ms.
    EXPECT_NEAR(v.lod, 0.0013900, 1e-12);
    // Bulletin A's values, not Bulletin B's (0.032032, -0.5856749).
    ASSERT_TRUE(at("2017-01-02", 0.0, v));
    EXPECT_NEAR(v.ut1_utc, 0.4058300, 1e-12);
    EXPECT_NEAR(v.xp, 0.041140 * k_arcsec, 1e-18);
    // A prediction row.
    ASSERT_TRUE(at("2017-01-04", 0.0, v));
    EXPECT_NEAR(v.ut1_utc, 0.4029200, 1e-12);
}

TEST_F(FinalsFile, TheDayBeforeTheLeapSecondIsInterpolatedWithoutItsStep)
{
    // UT1 - UTC goes from -0.5913 s (2016-12-31) to +0.40727 s (2017-01-01)
    // across the leap second: UT1 itself lost 1.43 ms. At noon on the 31st
    // UT1 - UTC is -0.5913 - 0.000715, not the -0.092 of a naive mean.
    Values v{};
    ASSERT_TRUE(at("2016-12-31", 43200.0, v));
    EXPECT_NEAR(v.ut1_utc, -0.5913000 - 0.0007150, 1e-9);
    EXPECT_NEAR(v.lod, 0.0014300, 1e-9);
    ASSERT_TRUE(at("2016-12-31", 86399.999, v));
    EXPECT_NEAR(v.ut1_utc, -0.5913000 - 0.0014300, 1e-9);
    ASSERT_TRUE(at("2017-01-01", 0.0, v));
    EXPECT_NEAR(v.ut1_utc, 0.4072700, 1e-12);
}

TEST_F(FinalsFile, AnInstantOutsideTheTableIsAnErrorNamingItAndTheRange)
{
    Values v{};
    std::string why;
    EXPECT_FALSE(at("2016-12-25", 82800.0, v, &why));
    EXPECT_NE(why.find("2016-12-25T23:00:00.000Z"), std::string::npos) << why;
    EXPECT_NE(why.find("finals2000A_leap_2016.txt"), std::string::npos) << why;
    EXPECT_NE(why.find("2016-12-26 to 2017-01-04"), std::string::npos) << why;
    EXPECT_TRUE(at("2017-01-04", 0.0, v));
    EXPECT_FALSE(at("2017-01-04", 0.001, v, &why));
    EXPECT_NE(why.find("2017-01-04T00:00:00.001Z"), std::string::npos) << why;

    // Nothing is written when one instant of several is outside.
    const int64_t days[2] = {day_of("2016-12-28"), day_of("2017-02-01")};
    const double seconds[2] = {0.0, 0.0};
    double ut1[2] = {7.0, 7.0};
    char message[256];
    EXPECT_EQ(Orv_tools_eop_values(eop_, 2, days, seconds, ut1, nullptr, nullptr, nullptr,
                                   message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(ut1[0], 7.0);
}

TEST_F(FinalsFile, ByAddressGivesTheSameValues)
{
    const double days[2] = {static_cast<double>(day_of("2016-12-29")),
                            static_cast<double>(day_of("2017-01-03"))};
    const double seconds[2] = {3600.5, 70000.0};
    const int32_t two = 2, size = 256;
    Values by_address[2];
    double ut1[2], xp[2], yp[2], lod[2];
    int32_t status = -1;
    char message[256];
    Orv_tools_eop_file_values(k_fixture.c_str(), &two, days, seconds, ut1, xp, yp, lod, &status,
                              message, &size);
    ASSERT_EQ(status, ORV_TOOLS_OK) << message;
    for (int k = 0; k < 2; ++k) {
        by_address[k] = {ut1[k], xp[k], yp[k], lod[k]};
        Values v{};
        ASSERT_TRUE(at(k == 0 ? "2016-12-29" : "2017-01-03", seconds[k], v));
        EXPECT_EQ(v.ut1_utc, by_address[k].ut1_utc);
        EXPECT_EQ(v.xp, by_address[k].xp);
        EXPECT_EQ(v.yp, by_address[k].yp);
        EXPECT_EQ(v.lod, by_address[k].lod);
    }
    // No file: UT1 = UTC and no polar motion.
    Orv_tools_eop_file_values("", &two, days, seconds, ut1, xp, yp, lod, &status, message,
                              &size);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    EXPECT_EQ(ut1[1], 0.0);
    EXPECT_EQ(xp[1], 0.0);
    EXPECT_EQ(lod[1], 0.0);
}

// A row of the finals layout with the given MJD and values.
std::string row(const char* mjd, const char* x, const char* ut1)
{
    std::string s = "170101 " + std::string(mjd) + " I " + x + " 0.000030  0.277980 0.000030  I" +
                    ut1 + " 0.0000080";
    return s + "\n";
}

TEST(FinalsText, MalformedFilesAreRefusedWithTheirLine)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    const std::string good1 = row("57754.00", " 0.039620", " 0.4072700");
    const std::string good2 = row("57755.00", " 0.041140", " 0.4058300");
    const std::string good4 = row("57757.00", " 0.044180", " 0.4029200");
    const Case cases[] = {
        {good1 + good2 + good4, "t.txt:3: MJD 57757 does not follow"},
        {good1 + "170102 5775x.00 I\n", "t.txt:2: not a row of an IERS finals file"},
        {good1 + "170102 57755.50 I\n", "t.txt:2: not a row"},
        {good1 + row("57755.00", " 0.04x140", " 0.4058300"), "t.txt:2: pole x"},
        {"", "t.txt: no day with pole and UT1-UTC values"},
        {"170105 57758.00\n170106 57759.00\n", "t.txt: no day"},
    };
    for (const Case& c : cases) {
        // Any value that is not null, to see it cleared.
        Orv_tools_eop* eop = reinterpret_cast<Orv_tools_eop*>(&eop);
        char message[256] = "";
        EXPECT_EQ(Orv_tools_eop_read_text(c.text.data(), c.text.size(), "t.txt", &eop, message,
                                          sizeof message),
                  ORV_TOOLS_FAILED);
        EXPECT_EQ(eop, nullptr);
        EXPECT_NE(std::string(message).find(c.expected), std::string::npos) << message;
    }
    // Carriage returns and blank lines at the end are read.
    const std::string crlf = good1.substr(0, good1.size() - 1) + "\r\n" + good2 + "\n \n";
    Orv_tools_eop* eop = nullptr;
    char message[256];
    ASSERT_EQ(Orv_tools_eop_read_text(crlf.data(), crlf.size(), "t.txt", &eop, message,
                                      sizeof message),
              ORV_TOOLS_OK)
        << message;
    Orv_tools_eop_free(eop);
    EXPECT_EQ(Orv_tools_eop_read_file("/nonexistent/finals.all", &eop, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("/nonexistent/finals.all"), std::string::npos);
}

TEST(FinalsText, NoTableMeansUt1IsUtcAndNoPolarMotion)
{
    const int64_t day = 20000;
    const double second = 100.0;
    Values v{1, 1, 1, 1};
    ASSERT_EQ(Orv_tools_eop_values(nullptr, 1, &day, &second, &v.ut1_utc, &v.xp, &v.yp, &v.lod,
                                   nullptr, 0),
              ORV_TOOLS_OK);
    EXPECT_EQ(v.ut1_utc, 0.0);
    EXPECT_EQ(v.xp, 0.0);
    EXPECT_EQ(v.yp, 0.0);
    EXPECT_EQ(v.lod, 0.0);
}

}  // namespace
