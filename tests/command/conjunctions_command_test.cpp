// orv-tle --conjunctions run as a program: its rows are the host library's
// events, every number read back to the same double, the same bytes for
// every --jobs, in CSV and JSON; primaries; the stopped sets on standard
// error; and the refused options with their exit statuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "command_run.h"
#include "propagate/library_loader.h"
#include "read/read_element_sets.h"
#include "screen/conjunctions.h"
#include "screening_catalogue.h"

namespace {

// These three hours must describe the same span as the request in library_events, since the rows
// of one are compared with the events of the other.
const char* const k_window = "--start 2026-12-21T00:00Z --stop 2026-12-21T03:00Z";

// Parses the same text that the command reads from its file, so that the event indices, which
// count positions in this list, can be turned back into names and catalogue numbers.
std::vector<ElementSet> read_sets(const std::string& text)
{
    InputSource in(text);
    ElementSetList list;
    std::string failure;
    read_element_sets(in, "crowded", false, InputFormat::json, false, list, failure);
    return list.sets;
}

// Screens in this process to give the expected events. A null `primaries` screens `sets` without a
// separate primary list. The checks are EXPECT rather than ASSERT because gtest's fatal assertions
// need a function returning void.
Screening library_events(const std::vector<ElementSet>& sets,
                         const std::vector<ElementSet>* primaries)
{
    OrvFunctions fn;
    std::string loaded, error;
    EXPECT_TRUE(load_orv_library(ORV_TLE_LIBRARY_PATH, fn, loaded, error)) << error;
    ScreeningRequest request;
    request.start = {k_screening_day, 0.0};
    // In seconds: 10800, the three hours from 00:00 to 03:00 of k_window.
    request.duration = 3 * 3600.0;
    Screening result;
    EXPECT_TRUE(screen_conjunctions(fn, sets, primaries, request, result, error)) << error;
    return result;
}

// Offsets count from the start of k_screening_day, so 5400 gives 01:30 on that day. NaN marks a
// crossing that the event does not have, which the CSV shows as an empty cell.
std::string utc_text(double offset)
{
    return std::isnan(offset) ? std::string()
                              : format_iso_datetime(normalised(k_screening_day, offset));
}

// The command's rows against the library's events, cell by cell.
void expect_rows(const std::string& out, const Screening& expected,
                 const std::vector<ElementSet>& first, const std::vector<ElementSet>& second)
{
    const std::vector<std::string> lines = lines_of(out);
    // One line more than the events, for the header. This has to be fatal, as the loop reads
    // lines[k + 1]; it leaves only this helper, and the calling test goes on.
    ASSERT_EQ(lines.size(), expected.events.size() + 1);
    EXPECT_EQ(lines[0], "catalog_1,name_1,days_since_epoch_1,catalog_2,name_2,"
                        "days_since_epoch_2,tca,range,relative_speed,enter,exit");
    for (std::size_t k = 0; k < expected.events.size(); ++k) {
        const Conjunction& e = expected.events[k];
        const std::vector<std::string> cells = split(lines[k + 1], ',');
        // An event without an exit ends its line in a comma; split turns that into an empty last
        // cell, so the count is still eleven.
        ASSERT_EQ(cells.size(), 11u) << lines[k + 1];
        // index_1 counts in `first` and index_2 in `second`; without primaries the caller passes
        // the same list for both.
        EXPECT_EQ(cells[0], std::to_string(first[e.index_1].catalog_number));
        EXPECT_EQ(cells[1], first[e.index_1].name);
        // Exact equality is intended: the command has to print enough digits for strtod to return
        // the very same double, so a tolerance would hide lost precision.
        EXPECT_EQ(std::strtod(cells[2].c_str(), nullptr), e.days_since_epoch_1);
        EXPECT_EQ(cells[3], std::to_string(second[e.index_2].catalog_number));
        EXPECT_EQ(cells[4], second[e.index_2].name);
        EXPECT_EQ(std::strtod(cells[5].c_str(), nullptr), e.days_since_epoch_2);
        EXPECT_EQ(cells[6], utc_text(e.tca));
        EXPECT_EQ(std::strtod(cells[7].c_str(), nullptr), e.range);
        EXPECT_EQ(std::strtod(cells[8].c_str(), nullptr), e.relative_speed);
        EXPECT_EQ(cells[9], utc_text(e.enter));
        EXPECT_EQ(cells[10], utc_text(e.exit));
    }
}

TEST(ConjunctionsCommand, RowsAreTheLibrarysEventsOnAnyNumberOfThreads)
{
    const std::string text = screening_json(crowded_catalogue(3.0));
    const std::string path = write_file("crowded.json", text);
    const std::vector<ElementSet> sets = read_sets(text);
    const Screening expected = library_events(sets, nullptr);

    const CommandRun one = run(std::string("--conjunctions ") + k_window + " --jobs 1 " + path);
    EXPECT_EQ(one.exit_status, 0) << one.err;
    expect_rows(one.out, expected, sets, sets);
    // Comparing whole streams also fixes the order of rows and messages, which must not depend on
    // how the work is shared between threads.
    const CommandRun five = run(std::string("--conjunctions ") + k_window + " --jobs 5 " + path);
    EXPECT_EQ(five.out, one.out);
    EXPECT_EQ(five.err, one.err);
    // The decaying sets, each once, with its last state.
    int decays = 0;
    for (const std::string& line : lines_of(one.err)) {
        EXPECT_NE(line.find("screened up to it"), std::string::npos) << line;
        // The comparison adds 1 for a line that names a DECAY- set and 0 otherwise, so a set
        // reported twice would push the total past three.
        decays += line.find(" DECAY-") != std::string::npos;
    }
    EXPECT_EQ(decays, 3);

    // JSON: the same events, an empty crossing as null.
    const CommandRun json =
        run(std::string("--conjunctions ") + k_window + " --format json " + path);
    EXPECT_EQ(json.exit_status, 0);
    const std::vector<std::string> rows = lines_of(json.out);
    // The brackets stand on lines of their own: 3 events would make 5 lines, with event k on line
    // k + 1.
    ASSERT_EQ(rows.size(), expected.events.size() + 2);
    EXPECT_EQ(rows.front(), "[");
    EXPECT_EQ(rows.back(), "]");
    for (std::size_t k = 0; k < expected.events.size(); ++k) {
        const Conjunction& e = expected.events[k];
        const std::string& row = rows[k + 1];
        EXPECT_NE(row.find("\"tca\":\"" + utc_text(e.tca) + "\""), std::string::npos) << row;
        // Comparing two truth values checks both directions: null where the crossing is NaN, and
        // no null where it has a time.
        EXPECT_EQ(row.find("\"enter\":null") != std::string::npos, std::isnan(e.enter)) << row;
        EXPECT_EQ(row.find("\"exit\":null") != std::string::npos, std::isnan(e.exit)) << row;
        // A comma follows each event but the last; with 3 events, rows 1 and 2 end in a comma and
        // row 3 in a brace.
        EXPECT_EQ(row.back(), k + 1 < expected.events.size() ? ',' : '}');
    }
}

TEST(ConjunctionsCommand, PrimariesAndRejectedRecords)
{
    const std::vector<ScreeningRecord> records = crowded_catalogue(3.0);
    std::vector<ScreeningRecord> chosen;
    // Takes records 0, 9, 18 and so on, so each primary is also in the catalogue. Record 9 is then
    // index 1 among the primaries but index 9 in the full list.
    for (std::size_t k = 0; k < records.size(); k += 9) chosen.push_back(records[k]);
    const std::string all = screening_json(records), primaries_text = screening_json(chosen);
    const std::string path = write_file("crowded.json", all);
    const std::string primaries = write_file("primaries.json", primaries_text);
    const std::vector<ElementSet> sets = read_sets(all), first = read_sets(primaries_text);
    const CommandRun r = run(std::string("--conjunctions ") + k_window + " --primaries " +
                             primaries + " " + path);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    expect_rows(r.out, library_events(sets, &first), first, sets);

    // A rejected record is reported, the others screened, and the exit
    // status says so.
    std::string broken = all;
    // Renames the key in the first record only, leaving the others readable; 13 is the length of
    // the key with its two quotes.
    broken.replace(broken.find("\"MEAN_MOTION\""), 13, "\"MEAN_MOTIONX\"");
    const CommandRun rejected =
        run(std::string("--conjunctions ") + k_window + " " + write_file("broken.json", broken));
    EXPECT_EQ(rejected.exit_status, 1);
    EXPECT_NE(rejected.err.find("MEAN_MOTION"), std::string::npos) << rejected.err;
    // The header counts as a line, so this asks for at least 100 events.
    EXPECT_GT(lines_of(rejected.out).size(), 100u);
}

TEST(ConjunctionsCommand, RefusedOptions)
{
    // The catalogue itself is readable, so a refusal comes from the options or the missing path
    // under test.
    const std::string path = write_file("crowded.json", screening_json(crowded_catalogue(3.0)));
    struct Case {
        std::string args;
        int exit_status;
        const char* says;
    };
    // `says` is a fragment that standard error must contain, which ties each refusal to its own
    // cause, since the exit status is 2 in every row.
    const Case cases[] = {
        {"--conjunctions " + path, 2, "needs a UTC date-time"},
        {"--conjunctions --start 2026-12-21T00:00Z --stop 2026-12-20T00:00Z " + path, 2,
         "not after"},
        {"--conjunctions --start 2026-12-21T00:00Z --threshold 0 " + path, 2, "--threshold 0"},
        {"--conjunctions --start 2026-12-21T00:00Z --threshold 5km " + path, 2, "--threshold 5km"},
        {"--conjunctions --start 2026-12-21T00:00Z --step 10 " + path, 2, "do not apply"},
        {"--conjunctions --start 2026-12-21T00:00Z --format oem " + path, 2, "do not apply"},
        {"--threshold 100 " + path, 2, "apply to --conjunctions only"},
        {"--conjunctions --start 2026-12-21T00:00Z " + path + ".missing", 2, "missing"},
        {"--conjunctions --start 2026-12-21T00:00Z --primaries " + path + ".missing " + path, 2,
         "missing"},
        {"--conjunctions --start 2026-12-21T00:00Z --gravity wgs99 " + path, 2, "--gravity"},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.args);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // A refused run must leave standard output empty, without even a header.
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

}  // namespace
