// orv-tle names each element set it uses more than 14 days from its epoch,
// once, on standard error, in every mode, and changes nothing else: not the
// rows, not the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_run.h"

namespace {

// A set of 2026-12-21 06:00 UTC and one twenty days older.
const std::string k_fresh =
    "ORV-LEO 1\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n";
// Day 335.25 of 2026 is 1 December, 06:00 UTC, so this set's fourteen days end at 2026-12-15
// 06:00, the exact stop time of one quiet case below.
const std::string k_old =
    "ORV-OLD 5\n"
    "1 90005U 26005A   26335.25000000  .00002182  00000-0  10270-3 0  9999\n"
    "2 90005  51.6416 100.0000 0006703 130.5360 325.0288 15.72125391 12348\n";
// A record whose first line's checksum is wrong.
const std::string k_rejected =
    "ORV-BAD 6\n"
    "1 90006U 26006A   26355.25000000  .00002182  00000-0  10270-3 0  9990\n"
    "2 90006  51.6416 200.0000 0006703 130.5360 325.0288 15.72125391 12346\n";

// Builds the whole expected line, so a test that compares with it pins the wording, the label
// (catalogue number, then name) and the days, passed as text with one decimal.
std::string stale_line(const std::string& label, const std::string& days)
{
    return "orv-tle: " + label + ": used up to " + days +
           " days from its epoch (more than 14): its states may be kilometres off";
}

// The lines of standard error that name stale sets.
std::vector<std::string> stale_lines(const std::string& err)
{
    std::vector<std::string> found;
    // Matches on a fragment rather than the full text, so a warning with a wrong label or day
    // count is still collected and then fails the comparison with stale_line.
    for (const std::string& line : lines_of(err))
        if (line.find("days from its epoch") != std::string::npos) found.push_back(line);
    return found;
}

TEST(StaleSets, OneLinePerSetUsedBeyondTwoWeeksInEveryMode)
{
    // The fresh set comes first in the file, and the cases that expect two warnings list them in
    // that order.
    const std::string both = write_file("both.tle", k_fresh + k_old);
    const std::string observer = "--observer=45,10,0 --passes ";
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> lines;
    };
    // UTC windows put the two sets at different ages: without --stop, a start of 21 December 06:00
    // is expected to reach 22 December 06:00, 21.0 days from the old epoch but only one from the
    // fresh. Minutes count from each set's own epoch, so both sets go stale together: 28800 / 1440
    // = 20 days, and -21600 gives 15 days backwards. Exactly 14 days (20160 minutes) must stay
    // silent.
    const Case cases[] = {
        {"UTC within two weeks of both epochs",
         "--start 2026-12-10T06:00:00Z --stop 2026-12-11T06:00:00Z --step PT6H", {}},
        {"UTC a day after the fresh epoch",
         "--start 2026-12-21T06:00:00Z --step PT6H", {stale_line("90005 ORV-OLD 5", "21.0")}},
        {"UTC ending just inside two weeks of the old epoch",
         "--start 2026-12-14T00:00:00Z --stop 2026-12-15T06:00:00Z --step PT6H", {}},
        {"minutes up to 14 days exactly", "--start 0 --stop 20160 --step 10080", {}},
        {"minutes up to 20 days", "--start 0 --stop 28800 --step 14400",
         {stale_line("90001 ORV-LEO 1", "20.0"), stale_line("90005 ORV-OLD 5", "20.0")}},
        {"minutes back 15 days", "--start -21600 --stop 0 --step 21600",
         {stale_line("90001 ORV-LEO 1", "15.0"), stale_line("90005 ORV-OLD 5", "15.0")}},
        {"an ephemeris message", "--start 2026-12-21T06:00:00Z --step PT6H --format oem",
         {stale_line("90005 ORV-OLD 5", "21.0")}},
        {"passes", observer + "--start 2026-12-21T06:00:00Z",
         {stale_line("90005 ORV-OLD 5", "21.0")}},
        {"passes within two weeks", observer + "--start 2026-12-10T06:00:00Z", {}},
        {"conjunctions", "--conjunctions --start 2026-12-21T06:00:00Z",
         {stale_line("90005 ORV-OLD 5", "21.0")}},
        {"conjunctions within two weeks", "--conjunctions --start 2026-12-10T06:00:00Z", {}},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.args + " " + both);
        EXPECT_EQ(r.exit_status, 0) << c.what << ": " << r.err;
        // Compares whole vectors, so order counts, and a set warned about twice would fail.
        EXPECT_EQ(stale_lines(r.err), c.lines) << c.what << ": " << r.err;
        // With the comparison above, this leaves no room for any other message on standard error.
        EXPECT_EQ(lines_of(r.err).size(), c.lines.size()) << c.what << ": " << r.err;
        EXPECT_FALSE(r.out.empty()) << c.what;
    }
}

TEST(StaleSets, TheWarningChangesNeitherRowsNorExitStatus)
{
    // The old set's rows are those of it alone, with or without the warning
    // of the window, and a rejected record still gives exit status 1.
    const std::string alone = write_file("old.tle", k_old);
    // The old set leads so that its rows open the output and can be compared as a prefix with the
    // run of it alone.
    const std::string mixed = write_file("mixed.tle", k_old + k_rejected + k_fresh);
    const std::string args = "--start 2026-12-21T06:00:00Z --step PT6H ";
    const CommandRun one = run(args + alone);
    EXPECT_EQ(one.exit_status, 0) << one.err;
    EXPECT_EQ(stale_lines(one.err), std::vector<std::string>{stale_line("90005 ORV-OLD 5", "21.0")});

    const CommandRun r = run(args + mixed);
    EXPECT_EQ(r.exit_status, 1) << r.err;
    const std::vector<std::string> err = lines_of(r.err);
    // Stops the test here if the count differs, since the next checks index both lines.
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_EQ(err[0], stale_line("90005 ORV-OLD 5", "21.0"));  // after its rows, before the record's
    EXPECT_NE(err[1].find("checksum"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.substr(0, one.out.size()), one.out);

    // Here and in the screening run below, only the number of stale warnings is checked, not their
    // text or what else is printed. The exit status of 1 must survive the warning in both.
    const CommandRun strict = run("--strict " + args + mixed);
    EXPECT_EQ(strict.exit_status, 1) << strict.err;
    EXPECT_EQ(stale_lines(strict.err).size(), 1u) << strict.err;

    const CommandRun screened = run("--conjunctions --start 2026-12-21T06:00:00Z " + mixed);
    EXPECT_EQ(screened.exit_status, 1) << screened.err;
    EXPECT_EQ(stale_lines(screened.err).size(), 1u) << screened.err;
}

}  // namespace
