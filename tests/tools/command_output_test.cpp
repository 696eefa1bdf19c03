// Host-level tests of orv-tle's output: every number of a large run read
// back and compared bit for bit with direct calls of the library (loaded by
// file name); the same bytes for every number of threads; output that
// cannot be written; memory that does not grow with the rows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "input_source.h"
#include "mixed_catalogue.h"
#include "orv_library.h"
#include "read_element_sets.h"
#include "utc_time.h"

namespace {

// A sanitizer's own memory (shadow, quarantine) dwarfs the command's.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool k_memory_is_the_commands = false;
#else
constexpr bool k_memory_is_the_commands = true;
#endif

// Eight rounds of every orbit class: the second round and every other one
// after it hold the set of negative mean motion (non-finite states).
constexpr int k_sets = 256;

struct Catalogue {
    std::string path;
    std::vector<ElementSet> sets;  // as the host library reads them
};

Catalogue make_catalogue(const std::string& name, const std::string& content)
{
    Catalogue c;
    c.path = write_file(name, content);
    std::FILE* f = std::fopen(c.path.c_str(), "rb");
    InputSource in(f);
    ElementSetList list;
    std::string failure;
    read_element_sets(in, c.path, true, InputFormat::tle, false, list, failure);
    std::fclose(f);
    c.sets = list.sets;
    return c;
}

// The library's results for one set at `minutes` since its epoch, in one
// call.
struct Direct {
    std::vector<double> pos, vel, el;
    std::vector<std::int32_t> status;
};

Direct direct_call(const ElementSet& s, const std::vector<double>& minutes)
{
    std::vector<double> seconds;
    for (double m : minutes) seconds.push_back(m * 60.0);
    const std::int32_t init_mode = 1, gravity = 72, mode = 1,
                       count = static_cast<std::int32_t>(seconds.size());
    Direct d;
    d.pos.assign(3 * seconds.size(), 0.0);
    d.vel.assign(3 * seconds.size(), 0.0);
    d.el.assign(6 * seconds.size(), 0.0);
    d.status.assign(seconds.size(), 12345);
    std::int32_t status = 99;
    orv_library().sgp4(&init_mode, &s.epoch, &s.ecc, &s.incl, &s.argp, &s.raan, &s.mean_anomaly,
                       &s.mean_motion, &s.bstar, &gravity, &mode, seconds.data(), &count,
                       d.pos.data(), d.vel.data(), d.el.data(), d.status.data(), &status);
    EXPECT_EQ(status, 0);
    return d;
}

// What the cells of one row hold: text as written, "" for an empty CSV
// cell or a JSON null.
struct Cells {
    std::string catalog, name, minutes, utc, numbers[12], status, status_text;
};

Cells csv_cells(const std::string& line)
{
    const std::vector<std::string> c = split(line, ',');
    Cells r;
    EXPECT_EQ(c.size(), 18u) << line;
    if (c.size() != 18) return r;
    r.catalog = c[0];
    r.name = c[1];
    r.minutes = c[2];
    r.utc = c[3];
    for (int k = 0; k < 12; ++k) r.numbers[k] = c[4 + k];
    r.status = c[16];
    r.status_text = c[17];
    return r;
}

// The value of `key` in a row object of one line (the names and texts of
// these catalogues hold no comma, brace or escaped quote).
std::string json_value(const std::string& line, const std::string& key)
{
    const std::string pattern = "\"" + key + "\":";
    const std::size_t at = line.find(pattern);
    if (at == std::string::npos) {
        ADD_FAILURE() << key << " missing in " << line;
        return "";
    }
    const std::size_t from = at + pattern.size();
    std::string v = line.substr(from, line.find_first_of(",}", from) - from);
    if (v == "null") return "";
    if (v.size() >= 2 && v.front() == '"') return v.substr(1, v.size() - 2);
    return v;
}

Cells json_cells(const std::string& line)
{
    static const char* const keys[12] = {"x", "y", "z", "vx", "vy", "vz",
                                         "a", "e", "i", "argp", "raan", "m"};
    Cells r;
    r.catalog = json_value(line, "catalog");
    r.name = json_value(line, "name");
    r.minutes = json_value(line, "minutes");
    r.utc = json_value(line, "utc");
    for (int k = 0; k < 12; ++k) r.numbers[k] = json_value(line, keys[k]);
    r.status = json_value(line, "status");
    r.status_text = json_value(line, "status_text");
    return r;
}

std::string status_words(std::int32_t status)
{
    switch (status) {
    case 0: return "success";
    case 1: return "mean eccentricity out of range";
    case 2: return "mean motion not positive";
    case 3: return "perturbed eccentricity out of range";
    case 4: return "semi-latus rectum negative";
    case 6: return "decayed";
    case -999: return "osculating elements not defined";
    }
    return "?";
}

// What the run showed, over every row.
struct Seen {
    std::set<std::int32_t> statuses;
    std::size_t non_finite = 0, rows = 0;
};

// One cell against the library's double: the same bits once read back;
// non-finite values as "nan", "inf", "-inf" (CSV) or null (JSON).
void expect_number(const std::string& cell, double expected, bool json, Seen& seen,
                   const std::string& what)
{
    if (!std::isfinite(expected)) {
        ++seen.non_finite;
        const std::string text = json ? "" : std::isnan(expected) ? "nan" : expected > 0 ? "inf" : "-inf";
        EXPECT_EQ(cell, text) << what;
        return;
    }
    ASSERT_FALSE(cell.empty()) << what;
    char* end = nullptr;
    const double got = std::strtod(cell.c_str(), &end);
    EXPECT_EQ(*end, '\0') << what << ": " << cell;
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << what << ": " << cell << " reads back as " << got << ", the library gave "
        << expected;
}

// Every row of `out` (CSV or JSON) against direct calls for the sets in
// order, each at `minutes`.
Seen expect_rows_of_library(const std::string& out, bool json, const std::vector<ElementSet>& sets,
                            const std::vector<double>& minutes)
{
    Seen seen;
    std::vector<std::string> lines = lines_of(out);
    if (json) {
        EXPECT_EQ(lines.front(), "[");
        EXPECT_EQ(lines.back(), "]");
        lines.erase(lines.begin());
        lines.pop_back();
    } else {
        lines.erase(lines.begin());  // the header
    }
    EXPECT_EQ(lines.size(), sets.size() * minutes.size());
    if (lines.size() != sets.size() * minutes.size()) return seen;
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const ElementSet& set = sets[s];
        const Direct d = direct_call(set, minutes);
        for (std::size_t k = 0; k < minutes.size(); ++k) {
            const std::string& line = lines[s * minutes.size() + k];
            const std::string what = set.name + " point " + std::to_string(k);
            if (json) {
                EXPECT_EQ(line.front(), '{') << what;
                EXPECT_EQ(line.back(), s + 1 == sets.size() && k + 1 == minutes.size() ? '}' : ',')
                    << what;
            }
            const Cells c = json ? json_cells(line) : csv_cells(line);
            const std::int32_t status = d.status[k];
            seen.statuses.insert(status);
            ++seen.rows;
            EXPECT_EQ(c.catalog, std::to_string(set.catalog_number)) << what;
            EXPECT_EQ(c.name, set.name) << what;
            expect_number(c.minutes, minutes[k], json, seen, what + " minutes");
            UtcInstant at;
            EXPECT_TRUE(parse_iso_datetime(c.utc, at)) << what << ": " << c.utc;
            const double late = static_cast<double>(at.day - set.epoch_day) * 86400.0 +
                                (at.second - set.epoch_fraction * 86400.0) - minutes[k] * 60.0;
            EXPECT_LE(std::fabs(late), 0.0005 + 1e-6) << what << ": " << c.utc;
            EXPECT_EQ(c.status, std::to_string(status)) << what;
            EXPECT_EQ(c.status_text, status_words(status)) << what;
            const bool state = !(status >= 1 && status <= 4);
            const bool elements = state && status != -999;
            for (int n = 0; n < 12; ++n) {
                const bool present = n < 6 ? state : elements;
                const std::string cell_what = what + " cell " + std::to_string(n);
                if (!present) {
                    EXPECT_EQ(c.numbers[n], "") << cell_what;
                    continue;
                }
                const double expected = n < 3   ? d.pos[3 * k + n]
                                        : n < 6 ? d.vel[3 * k + n - 3]
                                                : d.el[6 * k + n - 6];
                expect_number(c.numbers[n], expected, json, seen, cell_what);
            }
        }
    }
    return seen;
}

std::vector<double> minutes_grid(int stop, int step)
{
    std::vector<double> m;
    for (int t = 0; t <= stop; t += step) m.push_back(t);
    return m;
}

const Catalogue& mixed()
{
    static const Catalogue c = make_catalogue("mixed.json", mixed_catalogue_json(k_sets));
    return c;
}

struct ReadBackCase {
    const char* label;
    const char* args;
    bool json;
};

class ReadBack : public ::testing::TestWithParam<ReadBackCase> {};

// Every class of orbit and every way a point fails: each number of every
// row is the library's double, each empty cell a point without it.
TEST_P(ReadBack, EveryCellIsTheLibrarysDouble)
{
    ASSERT_NE(orv_library().sgp4, nullptr);
    const Catalogue& c = mixed();
    ASSERT_EQ(c.sets.size(), static_cast<std::size_t>(k_sets));
    const CommandRun r = run(std::string(GetParam().args) + " --stop 1440 --step 7 \"" + c.path + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Seen seen = expect_rows_of_library(r.out, GetParam().json, c.sets, minutes_grid(1440, 7));
    EXPECT_EQ(seen.statuses, (std::set<std::int32_t>{-999, 0, 1, 2, 3, 4, 6}));
    // Element sets outside the model's domain (zero or negative mean motion)
    // have a status of their own, never a success with a state of NaN.
    EXPECT_EQ(seen.non_finite, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadBack,
                         ::testing::Values(ReadBackCase{"csv_one_thread", "--jobs 1", false},
                                           ReadBackCase{"csv_threads", "", false},
                                           ReadBackCase{"json_threads", "--format json --jobs 3", true}),
                         [](const ::testing::TestParamInfo<ReadBackCase>& info) {
                             return std::string(info.param.label);
                         });

// Grids longer than one library call: each set's points come in several
// calls, on several threads, and are those of a single call.
TEST(LongGrid, SetsCutIntoCallsGiveTheLibrarysDoubles)
{
    // A low orbit, a 12-hour and a geostationary one: classes 0, 20 and 23
    // of the mixed catalogue, one record per line.
    int classes = 0;
    const OrbitClass* c = orbit_classes(classes);
    const std::vector<std::string> records = lines_of(mixed_catalogue_json(24));
    std::string json = "[";
    std::vector<std::string> labels;
    for (int k : {0, 20, 23}) {
        std::string record = records[static_cast<std::size_t>(k) + 1];
        if (record.front() == ',') record.erase(0, 1);
        json += (json.size() > 1 ? "," : "") + record;
        labels.push_back(c[k].label);
    }
    json += "]";
    const Catalogue three = make_catalogue("three.json", json);
    ASSERT_EQ(three.sets.size(), 3u);
    EXPECT_EQ(labels, (std::vector<std::string>{"LEO", "MOLNIYA", "GEO"}));
    const std::string args = " --stop 9000 --step 1 \"" + three.path + "\"";
    const CommandRun one = run("--jobs 1" + args), several = run("--jobs 3" + args);
    ASSERT_EQ(one.exit_status, 0) << one.err;
    EXPECT_EQ(several.out, one.out);
    expect_rows_of_library(one.out, false, three.sets, minutes_grid(9000, 1));
}

// A catalogue with rejected records among its sets, a two-line file with
// malformed sets, standard error in the same file as standard output.
struct Shell {
    int exit_status = -1;
    std::string out;
};

Shell run_shell(const std::string& args_and_redirections)
{
    const std::string out = temp_path("shell.out");
    const std::string command = std::string("\"") + ORV_TLE_COMMAND + "\" " + args_and_redirections +
                                " >\"" + out + "\" 2>&1";
    const int raw = std::system(command.c_str());
    Shell r;
    r.exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    return r;
}

const char* const k_tle_with_errors =
    "GOOD A\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "BAD CHECKSUM\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9994\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "GOOD B\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n";

std::string inputs_with_rejections()
{
    const std::string json = write_file("rejects.json", mixed_catalogue_json(200, 9));
    const std::string tle = write_file("errors.tle", k_tle_with_errors);
    return " \"" + json + "\" \"" + tle + "\"";
}

class Jobs : public ::testing::TestWithParam<const char*> {};

// The same bytes on both streams, and the same interleaving of the two, for
// 1, 2, 3 and 8 threads; every message in input order, after the rows of
// the sets before it.
TEST_P(Jobs, OutputIsTheSameForEveryNumberOfThreads)
{
    const std::string inputs = inputs_with_rejections();
    const std::string args = std::string(GetParam()) + " --stop 120 --step 10" + inputs;
    const CommandRun reference = run("--jobs 1 " + args);
    ASSERT_EQ(reference.exit_status, 1) << reference.err;
    const std::vector<std::string> messages = lines_of(reference.err);
    ASSERT_EQ(messages.size(), 200u / 9u + 1u);
    for (std::size_t k = 0; k + 1 < messages.size(); ++k)
        EXPECT_NE(messages[k].find(": record " + std::to_string(9 * (k + 1)) + ":"), std::string::npos)
            << messages[k];
    EXPECT_NE(messages.back().find("errors.tle:5: checksum"), std::string::npos) << messages.back();
    // Record 9 is rejected: with both streams in one file, its message
    // follows the last row of set 8 (number 100007) and comes before the
    // first of set 10 (100009).
    const Shell together = run_shell("--jobs 1 " + args);
    const std::size_t at = together.out.find(messages[0] + "\n");
    ASSERT_NE(at, std::string::npos);
    std::string before = together.out.substr(0, at);
    if (!before.empty() && before.back() == '\n') before.pop_back();
    const std::string last_row = before.substr(before.rfind('\n') + 1);
    const std::string after = together.out.substr(at + messages[0].size() + 1);
    EXPECT_EQ(last_row.find("1000"), last_row.find("100007")) << last_row;
    EXPECT_NE(last_row.find("100007"), std::string::npos) << last_row;
    EXPECT_EQ(after.find("1000"), after.find("100009")) << after.substr(0, 80);

    for (const char* jobs : {"--jobs 2 ", "--jobs 3 ", "--jobs 8 "}) {
        const CommandRun r = run(jobs + args);
        EXPECT_EQ(r.exit_status, 1) << jobs;
        EXPECT_EQ(r.out, reference.out) << jobs;
        EXPECT_EQ(r.err, reference.err) << jobs;
        const Shell t = run_shell(jobs + args);
        EXPECT_EQ(t.out, together.out) << jobs;
    }
}

// --strict stops at the first rejected record: the rows of the sets before
// it, its message, nothing after, for every number of threads.
TEST_P(Jobs, StrictStopsAtTheFirstRejection)
{
    const std::string args = std::string(GetParam()) + " --strict --stop 120 --step 10" +
                             inputs_with_rejections();
    const CommandRun reference = run("--jobs 1 " + args);
    EXPECT_EQ(reference.exit_status, 1);
    ASSERT_EQ(lines_of(reference.err).size(), 1u) << reference.err;
    EXPECT_NE(reference.err.find(": record 9:"), std::string::npos) << reference.err;
    const std::vector<std::string> lines = lines_of(reference.out);
    const bool json = std::string(GetParam()).find("json") != std::string::npos;
    ASSERT_EQ(lines.size(), 8u * 13u + (json ? 2u : 1u));
    EXPECT_NE(lines[lines.size() - (json ? 2 : 1)].find("100007"), std::string::npos);
    for (const char* jobs : {"--jobs 2 ", "--jobs 3 ", "--jobs 8 "}) {
        const CommandRun r = run(jobs + args);
        EXPECT_EQ(r.exit_status, 1) << jobs;
        EXPECT_EQ(r.out, reference.out) << jobs;
        EXPECT_EQ(r.err, reference.err) << jobs;
    }
}

// An input that cannot be opened ends the run after the rows of the inputs
// before it, with exit status 2.
TEST_P(Jobs, AnInputThatCannotBeOpenedEndsTheRun)
{
    const std::string args = std::string(GetParam()) + " --stop 60" + inputs_with_rejections() +
                             " /nonexistent/sets.tle" + inputs_with_rejections();
    const CommandRun reference = run("--jobs 1 " + args);
    EXPECT_EQ(reference.exit_status, 2);
    const std::vector<std::string> messages = lines_of(reference.err);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(),
              std::string("orv-tle: /nonexistent/sets.tle: ") + std::strerror(ENOENT));
    EXPECT_EQ(messages.size(), 200u / 9u + 2u);
    for (const char* jobs : {"--jobs 2 ", "--jobs 8 "}) {
        const CommandRun r = run(jobs + args);
        EXPECT_EQ(r.exit_status, 2) << jobs;
        EXPECT_EQ(r.out, reference.out) << jobs;
        EXPECT_EQ(r.err, reference.err) << jobs;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Jobs, ::testing::Values("--format csv", "--format json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(9);
                         });

TEST(JobsOption, RefusesWhatIsNotACountOfThreads)
{
    for (const char* value : {"0", "-1", "x", "2x", "", "1025"}) {
        const CommandRun r = run(std::string("--jobs=") + value + " --stop 0 \"" + mixed().path + "\"");
        EXPECT_EQ(r.exit_status, 2) << value;
        EXPECT_EQ(r.out, "") << value;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << value;
    }
}

// Output that cannot be written: one line naming standard output and the
// system's reason, exit status 2, whether the failure shows on a write
// during the run or on the last flush.
struct FullCase {
    const char* label;
    const char* args;
    bool catalogue;  // the mixed catalogue as input, or none
};

class WriteFailure : public ::testing::TestWithParam<FullCase> {};

TEST_P(WriteFailure, DevFullIsAnError)
{
    const std::string err = temp_path("full.err");
    const std::string input = GetParam().catalogue ? "\"" + mixed().path + "\"" : "/dev/null";
    const std::string command = std::string("\"") + ORV_TLE_COMMAND + "\" " + GetParam().args + " " +
                                input + " >/dev/full 2>\"" + err + "\"";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(slurp(err), std::string("orv-tle: standard output: ") + std::strerror(ENOSPC) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteFailure,
    ::testing::Values(FullCase{"csv_large", "--stop 1440 --step 1", true},
                      FullCase{"csv_large_one_thread", "--jobs 1 --stop 1440 --step 1", true},
                      FullCase{"csv_small", "--stop 0 --jobs 2", true},
                      FullCase{"json_large", "--format json --stop 1440 --step 1", true},
                      FullCase{"json_small", "--format json --stop 0 --jobs 1", true},
                      FullCase{"csv_header_only", "--jobs 1", false},
                      FullCase{"json_brackets_only", "--format json", false}),
    [](const ::testing::TestParamInfo<FullCase>& info) { return std::string(info.param.label); });

// A run of orv-tle started by start_child.
struct Child {
    int exit_status = -1;
    long max_rss_kb = 0;
    std::string err;
};

// Waits for the child `pid`: its exit status, peak resident memory and
// standard error.
Child wait_child(pid_t pid)
{
    Child c;
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) == pid) {
        c.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        c.max_rss_kb = usage.ru_maxrss;
    }
    c.err = slurp(temp_path("child.err"));
    return c;
}

// Starts orv-tle with `args`, standard output on `out_fd` (closed when
// -1), standard error into a file of the test, SIGPIPE ignored as a parent
// may leave it; `close_in_child` (when >= 0) is not inherited.
pid_t start_child(const std::vector<std::string>& args, int out_fd, int close_in_child)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    signal(SIGPIPE, SIG_IGN);
    const int e = open(temp_path("child.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(e, 2);
    close(e);
    if (close_in_child >= 0) close(close_in_child);
    if (out_fd >= 0) {
        dup2(out_fd, 1);
        close(out_fd);
    } else {
        close(1);
    }
    std::vector<char*> argv;
    std::string program = ORV_TLE_COMMAND;
    argv.push_back(&program[0]);
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// A pipe whose reader has gone, with SIGPIPE ignored: the write fails with
// EPIPE, and the run with it.
TEST(WriteFailures, ClosedPipe)
{
    for (const char* format : {"csv", "json"}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[0]);
        const pid_t pid = start_child({"--format", format, "--step", "1", mixed().path}, fds[1], -1);
        close(fds[1]);
        const Child c = wait_child(pid);
        EXPECT_EQ(c.exit_status, 2) << format;
        EXPECT_EQ(c.err, std::string("orv-tle: standard output: ") + std::strerror(EPIPE) + "\n")
            << format;
    }
}

TEST(WriteFailures, ClosedStandardOutput)
{
    const Child c = wait_child(start_child({"--stop", "0", mixed().path}, -1, -1));
    EXPECT_EQ(c.exit_status, 2);
    EXPECT_EQ(c.err, std::string("orv-tle: standard output: ") + std::strerror(EBADF) + "\n");
}

// The rows are streamed: 400,001 rows (about 100 MB of text) pass through
// a pipe while the command's resident memory stays a few batches large.
TEST(Streaming, MemoryDoesNotGrowWithTheRows)
{
    const Catalogue one = make_catalogue("one.tle", std::string(k_tle_with_errors).substr(0, 147));
    ASSERT_EQ(one.sets.size(), 1u);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid =
        start_child({"--jobs", "4", "--stop", "400000", "--step", "1", one.path}, fds[1], fds[0]);
    close(fds[1]);
    std::size_t lines = 0, bytes = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        bytes += static_cast<std::size_t>(n);
        for (ssize_t k = 0; k < n; ++k) lines += buffer[k] == '\n';
    }
    close(fds[0]);
    const Child c = wait_child(pid);
    EXPECT_EQ(c.exit_status, 0) << c.err;
    EXPECT_EQ(lines, 400002u);
    EXPECT_GT(bytes, 80u << 20);
    if (k_memory_is_the_commands) EXPECT_LT(c.max_rss_kb, 48 * 1024) << "kB";
}

}  // namespace
