// orv-tle: propagates the element sets of a file of two-line element sets
// or orbit mean-element messages over a grid of times with libOrv_tle and
// writes one row per point as CSV or JSON (in a frame of choice, with the
// ground point and an observer's look angles), or an orbit ephemeris
// message per set, or the passes of each set over an observer.
//
// The sets are read in order on the main thread, in batches; worker
// threads propagate and format each batch into text; the main thread
// writes the texts in input order, so that the output is the same for any
// number of threads, and at most a few batches per thread exist at once.
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#define orv_isatty _isatty
#define orv_fileno _fileno
#else
#include <unistd.h>
#define orv_isatty isatty
#define orv_fileno fileno
#endif

#include "command_library.h"
#include "conjunction_command.h"
#include "frames/angles.h"
#include "frames/frame_names.h"
#include "frames/pass_sky.h"
#include "frames/point_geometry.h"
#include "propagate/code_tables.h"
#include "propagate/library_loader.h"
#include "propagate/ordered_pipeline.h"
#include "propagate/point_status.h"
#include "propagate/propagate_sets.h"
#include "propagate/stale_sets.h"
#include "read/element_reader.h"
#include "read/element_set.h"
#include "read/element_stream.h"
#include "read/input_source.h"
#include "read/omm_reader.h"
#include "time/time_grid.h"
#include "time/utc_time.h"
#include "write/conjunction_rows.h"
#include "write/oem_writer.h"
#include "write/pass_rows.h"
#include "write/row_format.h"
#include "write/svg_map.h"
#include "write/svg_sky.h"
#include "write/svg_text.h"

namespace {

// Usage errors and failures share 2, above the 1 of rejected sets, so finish() can keep the graver
// status with std::max.
constexpr int k_exit_rejected = 1;
constexpr int k_exit_usage = 2;
constexpr int k_exit_failed = 2;

// Points of a batch, at least (a batch is whole calls): enough work per
// batch that handing it to a thread costs nothing in comparison.
constexpr std::int64_t k_batch_points = 1024;
// Element sets of a batch when passes are searched: each search is the
// work of thousands of points.
constexpr std::int64_t k_batch_searches = 4;
// Batches in flight per worker thread.
constexpr std::size_t k_batches_per_worker = 2;
// Upper limit for --jobs. At this limit execute() creates 2 * 1024 + 2 = 2050 batches.
constexpr int k_max_jobs = 1024;
// WGS-72 and the improved mode.
constexpr std::int32_t k_default_gravity = 72;
constexpr std::int32_t k_default_mode = 1;
// Points along a pass's path in its sky chart.
constexpr std::size_t k_sky_samples = 181;

void print_help()
{
    // A formatter given no extra columns, used only to print the basic column names at the end of
    // the help.
    const RowFormatter columns(RowFormat::csv);
    // The help is put together from what this build can do, so options and formats that would be
    // refused are left out here or named as lacking below.
    const bool json = json_reader_built(), xml = xml_reader_built();
    const bool geometry = PointGeometry::available();
    std::printf(
        "Usage: orv-tle [options] [FILE...]\n"
        "\n"
        "Propagates every element set of the files FILE (standard input when no FILE\n"
        "is given, or for \"-\") with libOrv_tle and writes one row per element set\n"
        "and time on standard output. A file holds two-line element sets (each may\n"
        "have a name line before it) or orbit mean-element messages in one of the\n"
        "forms:\n");
    if (json) std::printf("  JSON  an array of records\n");
    std::printf("  CSV   a header row of keywords, then a record per row\n");
    if (xml) std::printf("  XML   <omm> elements, alone or in <ndm>\n");
    std::printf(
        "  KVN   KEYWORD = value lines, each record from CCSDS_OMM_VERS on\n"
        "\n"
        "Options (defaults in brackets):\n"
        "  --start T         first time [0]\n"
        "  --stop T          last time [1440]\n"
        "  --step S          time step [60]\n"
        "                    T and S are minutes since each set's epoch, or T are UTC\n"
        "                    date-times in ISO 8601 (2026-12-21T06:00:00Z), the same\n"
        "                    absolute times for every set; --stop then defaults to one\n"
        "                    day after --start, and S may also be an ISO 8601\n"
        "                    duration (PT10M, PT1H30M, P1D)\n"
        "  --gravity G       %s [%s]\n"
        "  --mode M          %s (legacy) or %s (improved) [%s]\n"
        "  --format F        csv, json, oem%s [csv]; oem and oem-xml\n"
        "                    write a CCSDS orbit ephemeris message (version 2.0, KVN\n"
        "                    or XML), a segment per element set, states in km and\n"
        "                    km/s\n",
        names_text(k_gravity_table).c_str(), name_of(k_gravity_table, k_default_gravity),
        name_of(k_mode_table, 0), name_of(k_mode_table, 1),
        name_of(k_mode_table, k_default_mode), geometry ? ", oem-xml or svg" : " or oem-xml");
    if (geometry)
        std::printf(
            "                    svg draws a map of every set's ground track (with\n"
            "                    coastlines, broken at the 180 deg meridian and at points\n"
            "                    without a state), or with --passes a sky chart per pass\n"
            "                    (north up, east right, the zenith at the centre)\n"
            "  --frame F         %s: the frame of x to vz [%s]\n"
            "  --eop FILE        Earth orientation from an IERS finals file (finals.all,\n"
            "                    finals.daily, finals2000A.data); without it UT1 = UTC\n"
            "                    and the pole is at the origin (some 400 m on the ground)\n"
            "  --geodetic        add columns lat, lon, height: degrees, degrees east in\n"
            "                    (-180, 180], m above the WGS-84 ellipsoid\n"
            "  --observer=LAT,LON,HEIGHT\n"
            "                    add columns az, el, range, range_rate seen from there\n"
            "                    (degrees, degrees east, m above WGS-84): degrees from\n"
            "                    north through east in [0, 360), degrees, m, m/s positive\n"
            "                    receding; geometric (no refraction, no light time)\n"
            "  --passes          with --observer: list every pass within --start to --stop\n"
            "                    (at most 100 years) instead of rows of states, with the\n"
            "                    columns\n"
            "                    %s\n"
            "                    (illumination: sunlit, penumbra or umbra at culmination)\n"
            "  --min-elevation D the elevation a pass exceeds, degrees [0]\n"
            "  --visible[=T]     with --passes: list the parts of passes in which the\n"
            "                    satellite is seen: above the minimum elevation, at least\n"
            "                    partly sunlit, the Sun's centre below the end of twilight\n"
            "                    T: civil (-6 degrees), nautical (-12) or astronomical\n"
            "                    (-18) [nautical]; adds the columns\n"
            "                    %s\n"
            "                    (the part's start and end, its highest elevation and the\n"
            "                    azimuth there)\n"
            "  --illumination    add columns sun_fraction, illumination: the fraction of\n"
            "                    the Sun's disc seen past the Earth, and sunlit, penumbra\n"
            "                    or umbra\n"
            "  --sun[=M]         with --observer: add column sun_el, the elevation of the\n"
            "                    Sun's centre, degrees, M geometric or refracted (standard\n"
            "                    refraction) [geometric]\n"
            "  --frequency HZ    with --observer: add column doppler, received minus\n"
            "                    transmitted Hz of a transmitter of HZ on the satellite,\n"
            "                    -HZ range_rate / c\n",
            names_text(k_frame_table).c_str(), frame_name(Frame::teme), k_pass_csv_header,
            k_visible_csv_columns);
    else
        std::printf("  --frame teme      the frame of x to vz (the only one of this build)\n");
    std::printf(
        "  --conjunctions    list every local minimum of the range between two element\n"
        "                    sets below --threshold within --start to --stop (UTC;\n"
        "                    --stop one day after --start by default), all sets\n"
        "                    against all, instead of rows of states, with the columns\n"
        "                    %s\n"
        "                    sorted by tca, then by the pair (docs/conjunctions.md)\n"
        "  --threshold M     the range of --conjunctions, m [5000]\n"
        "  --primaries FILE  with --conjunctions: each set of FILE against every set\n"
        "                    of the inputs instead of all against all\n",
        k_conjunction_csv_header);
    std::printf(
        "  --input-format F  tle, %scsv, %sor kvn [recognised from the content]\n"
        "  --jobs N          threads that propagate and format, 1 to %d [the\n"
        "                    processors this process may use, here %d]; the output\n"
        "                    is the same for every N\n"
        "  --strict          stop at the first rejected element set [off]\n"
        "  --library PATH    libOrv_tle to load [the library built beside orv-tle]\n"
        "  --help            this text\n",
        json ? "json, " : "", xml ? "xml " : "", k_max_jobs, usable_processors());
    // Collects one entry per absent part; while it stays empty, the paragraph about what the build
    // lacks is not printed.
    std::string missing;
    if (!geometry)
        missing += "\n  ERFA: no frame but TEME, no --eop, --geodetic, --observer, --passes,"
                   "\n  --illumination";
    if (!json) missing += "\n  a JSON parser: no messages in JSON";
    if (!xml) missing += "\n  an XML parser: no messages in XML";
    if (!missing.empty())
        std::printf("\nThis build lacks, and refuses what needs them:%s\n", missing.c_str());
    std::printf(
        "\n"
        "Columns: %s\n"
        "(position m, velocity m/s, a m, angles rad, minutes since the set's epoch).\n"
        "Rows are in input order, the times of each set in turn. Numbers are the\n"
        "shortest decimals that read back as the library's doubles. A point of\n"
        "status 1 to 4 has no state: its cells from x to m are empty; status -999\n"
        "leaves a to m empty. Non-finite numbers are nan, inf and -inf. In JSON (an\n"
        "array of one object per row) empty cells and non-finite numbers are null.\n"
        "%s"
        "An ephemeris message leaves out the points without a state, names them on\n"
        "standard error and splits the segment there; names are written with '?'\n"
        "(KVN) or U+FFFD (XML) for what the form cannot hold. docs/frames.md has the\n"
        "frames' conventions. Conjunction times are UTC to the millisecond (range m,\n"
        "relative_speed m/s, days_since_epoch each set's age at tca); enter or exit\n"
        "is empty when the range crosses the threshold outside the window or after a\n"
        "set's last state; such sets are named on standard error.\n"
        "\n"
        "Rejected element sets and records are reported on standard error, each\n"
        "after the rows of the sets before it; the other sets are still written.\n"
        "So is, once, every set used more than 14 days from its epoch over --start\n"
        "to --stop (UTC, or the larger magnitude in minutes over 1440): it may be\n"
        "kilometres off; this changes no row and no exit status.\n"
        "\n"
        "Exit status:\n"
        "  0  every element set was propagated and every row written\n"
        "  1  some element sets or records were rejected (reported on standard\n"
        "     error); the rows of all others were written\n"
        "  2  a usage error, an input that cannot be opened or read (a directory, a\n"
        "     file over 512 MiB, a line over 4096 bytes, a NUL byte in JSON or XML),\n"
        "     an Earth orientation file with a bad row, no memory, a library that\n"
        "     cannot be loaded or refuses the call, or output that cannot be written\n"
        "     (a full disk, a closed pipe, an error on closing): one line on\n"
        "     standard error names the cause\n"
        "\n"
        "Example:\n"
        "  orv-tle --start 2026-12-21T06:00:00Z --step PT10M --gravity wgs84 \\\n"
        "          examples/catalogue.tle\n"
        "  orv-tle --stop 0 elements.json\n",
        columns.columns().c_str(),
        geometry ? "Pass times are UTC to the millisecond; a pass under way at --start or\n"
                   "--stop leaves its rise or set empty. begins is rise, window (under way at\n"
                   "--start) or failure (where the set starts giving a state), ends is set,\n"
                   "window or failure (where it stops); a set without a state somewhere in the\n"
                   "window is named on standard error.\n"
                 : "");
}

// Filled by parse_options(), checked as a whole by conflict(), then read by Run through a
// reference. A value whose meaning depends on other options stays text here and is converted
// later.
struct Options {
    std::vector<std::string> inputs;
    std::string library;
    // Kept as text because the three are read together by make_time_grid(): whether a step is
    // valid may depend on whether the start is in minutes or a UTC date-time.
    std::string start = "0", stop, step = "60";
    // Tells a missing --stop from a given one, since the default depends on the form of --start.
    bool stop_given = false;
    int32_t gravity_code = k_default_gravity;
    int32_t mode_code = k_default_mode;
    RowFormat format = RowFormat::csv;
    bool strict = false;
    bool format_given = false;
    // Counts as the user's choice only when format_given is set; Run passes the negation of that
    // flag to the reader along with this value.
    InputFormat input_format = InputFormat::tle;
    int jobs = 0;  // 0: every processor the process may use
    bool oem = false;  // an orbit ephemeris message instead of rows
    bool svg = false;  // a map of ground tracks, or sky charts of passes, instead of rows
    OemForm oem_form = OemForm::kvn;
    GeometryRequest geometry;
    bool passes = false;
    double min_elevation = 0.0;  // rad
    bool min_elevation_given = false;
    // Needed only by conflict(): step has a default, so its text cannot show whether the user gave
    // it.
    bool step_given = false;
    bool conjunctions = false;   // the conjunctions of the sets instead of rows
    std::string threshold, primaries;
    bool visible = false;        // --visible: the parts of passes seen
    double sun_limit = 0.0;      // the Sun's elevation the sky is darker than, rad
    bool frequency_given = false;
};

// LAT,LON,HEIGHT in degrees, degrees east and metres, into rad and m.
bool parse_observer(const std::string& s, Geodetic& place)
{
    // b becomes npos when either comma is missing, so one test covers both. For "48.85,2.35,35" a
    // is 5 and b is 10, which cuts out "48.85", "2.35" and "35".
    const std::size_t a = s.find(','), b = a == std::string::npos ? a : s.find(',', a + 1);
    double lat = 0.0, lon = 0.0, height = 0.0;
    if (b == std::string::npos || !parse_finite_number(s.substr(0, a), lat) ||
        !parse_finite_number(s.substr(a + 1, b - a - 1), lon) || !parse_finite_number(s.substr(b + 1), height) ||
        lat < -90.0 || lat > 90.0)
        return false;
    // place is written only after all three numbers have passed, so a refused value leaves it
    // unchanged. Latitude has a range check; longitude is taken as any finite number of degrees.
    place.lat = radians(lat);
    place.lon = radians(lon);
    place.height = height;
    return true;
}

// A progress line on a terminal's standard error, for runs of more than a
// second.
class Progress {
public:
    // last_ starts from begin_, which works because begin_ is declared before it: members are
    // initialised in the order of declaration.
    Progress() : enabled_(orv_isatty(orv_fileno(stderr)) != 0), begin_(Clock::now()), last_(begin_) {}
    void update(std::int64_t sets, std::int64_t points)
    {
        if (!enabled_) return;
        const Clock::time_point now = Clock::now();
        // Silent for the first second, then at most four updates a second, however quickly batches
        // are finished.
        if (now - begin_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        // The carriage return writes over the line before, with no newline; clear() must therefore
        // run before anything else goes to standard error.
        std::fprintf(stderr, "\rorv-tle: %lld element sets, %lld points",
                     static_cast<long long>(sets), static_cast<long long>(points));
        std::fflush(stderr);
        shown_ = true;
    }
    // Clears the line before another message or at the end.
    void clear()
    {
        if (!shown_) return;
        // Overwrites with 60 blanks and returns to the left edge. The fixed words of the line take
        // 31 characters, which leaves room for 29 digits in the two counts.
        std::fprintf(stderr, "\r%60s\r", "");
        shown_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point begin_, last_;
};

// Points [first, first + count) of one set of a batch: one library call.
struct Piece {
    // Index into the sets of the same batch, not a position in the input.
    std::size_t set;
    std::int64_t first;
    std::int32_t count;
    // True for the piece with the set's last point; gather() writes the segment on it and finish()
    // counts the set on it.
    bool ends_set;
};

// Consecutive sets of the input, or parts of one set's grid, and what comes
// after their rows: a message for standard error, perhaps the end of the
// run. Its buffers keep their memory from batch to batch.
struct Batch {
    // Copies of the sets, so that the reader can go on to the next set while a worker still uses
    // these.
    std::vector<ElementSet> sets;
    std::vector<Piece> pieces;
    // Decided while reading, because a worker cannot know whether an earlier batch had rows.
    bool opens_output = false;  // its first row is the first row of the output
    std::string message;        // for standard error after the rows
    int exit_status = 0;        // what the message means for the exit status
    bool stops = false;         // nothing is read or written after it

    // Made by the worker.
    std::string text;
    // When this is set, finish() prints it instead of message, ends the run and gives exit status
    // 2.
    std::string error;          // the library refused the call
    std::string notes;          // for standard error after the rows: points left out
    // Flat arrays with one run of numbers per point: 3 for pos and vel, 6 for elements, one per
    // extra column for extra. Point k of pos begins at 3 * k.
    std::vector<double> seconds, pos, vel, elements, extra;
    std::vector<UtcInstant> instants;
    // The times of a piece as the library's propagation takes them.
    std::vector<double> minutes, utc_seconds;
    std::vector<std::int64_t> utc_days;
    std::vector<std::int32_t> point_status;
    GeometryScratch scratch;
    // An ephemeris message's segment gathers a whole set's points.
    std::vector<double> set_pos, set_vel;
    std::vector<UtcInstant> set_instants;
    std::vector<std::int32_t> set_status;
    std::vector<Pass> passes;
    // --format svg: the ground points of each piece (a track continued
    // when its piece does not start the set), the passes with their paths.
    std::vector<GroundTrack> tracks;
    std::vector<SkyChartPass> sky;
    std::vector<Illumination> lit;
    std::vector<VisiblePart> parts;

    // Batches are used again and again, so whatever is appended to must be emptied here. The
    // buffers of single points, such as seconds and pos, keep their size: work() overwrites their
    // first n places for each piece.
    void clear()
    {
        sets.clear();
        pieces.clear();
        opens_output = false;
        message.clear();
        exit_status = 0;
        stops = false;
        text.clear();
        error.clear();
        notes.clear();
        set_pos.clear();
        set_vel.clear();
        set_instants.clear();
        set_status.clear();
        tracks.clear();
        sky.clear();
    }
};

// What the exception being handled says: called in a catch block.
std::string failure_text()
{
    try {
        // Throws the current exception again so that its type can be told apart here. Outside a
        // catch block there is none, and this statement would end the process through
        // std::terminate.
        throw;
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

// Writes text on standard output; false, with the reason in errno, when it
// cannot.
bool write_all(const std::string& text)
{
    // Cleared first so that a short write without a system error leaves 0, which write_failed()
    // reports as "write error", rather than the number of some older failure.
    errno = 0;
    return text.empty() || std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

// One run of the command: reading into batches, propagating and formatting
// them, writing them.
class Run {
public:
    // The arguments are kept by reference and must outlive the Run; run_command() holds them in
    // local variables. geometry must be open already, since its extra columns are read here to set
    // up the row formatter.
    Run(const Options& o, const TimeGrid& grid, const OrvFunctions& orv, const std::string& loaded,
        const PointGeometry& geometry, const UtcInstant& now)
        : options_(o), grid_(grid), orv_(orv), loaded_(loaded), geometry_(geometry),
          formatter_(o.format, geometry.extra_columns()), pass_formatter_(o.format, o.visible),
          oem_writer_(o.oem_form, "libOrv_tle", now),
          catalogue_(o.inputs, !o.format_given, o.input_format)
    {
    }

    // Writes the opening of the output, runs the batches through make, work and finish, then
    // writes the closing and closes standard output. Returns the exit status. It can run once
    // only, because it closes stdout and uses up the input.
    int execute()
    {
        std::string text;
        if (options_.svg) {
            // The picture is written whole at the end.
        } else if (options_.oem) {
            oem_writer_.begin(text);
        } else if (options_.passes) {
            pass_formatter_.begin(text);
        } else {
            formatter_.begin(text);
        }
        // The opening is written before any input is read, so an output that fails at once ends
        // the run without work.
        if (!write_all(text)) return write_failed(errno);

        const int workers = options_.jobs > 0 ? options_.jobs : usable_processors();
        // With one worker a single batch is enough. With 8 workers there are 2 * 8 + 2 = 18, which
        // bounds the memory whatever the length of the input.
        std::vector<Batch> batches(workers <= 1 ? 1 : k_batches_per_worker * workers + 2);
        // What the steps throw (no memory, most of all) ends the run with a
        // message, as a failed input does; it must not leave the pipeline
        // while its threads run.
        run_in_order(
            workers, batches.size(),
            [&](std::size_t k) {
                try {
                    return make(batches[k]);
                } catch (...) {
                    Batch& b = batches[k];
                    // Drops whatever was half read, then turns the batch into a bare message.
                    // Returning true sends it on to finish(), so the message comes after the rows
                    // of the batches before it.
                    b.clear();
                    b.message = "orv-tle: " + failure_text();
                    b.exit_status = k_exit_failed;
                    b.stops = input_over_ = true;
                    return true;
                }
            },
            [&](std::size_t k) {
                try {
                    work(batches[k]);
                } catch (...) {
                    // Only noted here: finish() prints it in the batch's turn, so a failure in a
                    // later batch cannot appear ahead of earlier rows.
                    batches[k].error = "orv-tle: " + failure_text();
                }
            },
            [&](std::size_t k) {
                try {
                    return finish(batches[k]);
                } catch (...) {
                    // Here the failure is printed directly, since the batch being finished is the
                    // next in order anyway. Returning false stops the run.
                    progress_.clear();
                    std::fprintf(stderr, "orv-tle: %s\n", failure_text().c_str());
                    exit_status_ = k_exit_failed;
                    return false;
                }
            });
        // Nothing more is attempted on a broken output; the closing text is skipped.
        if (write_failed_) return write_failed(write_error_);

        text.clear();
        // Reached also after a rejected set under --strict or a failed input, so the document is
        // closed properly around the rows that were written. exit_status_ still tells of the
        // failure.
        if (options_.svg) text = picture();
        else if (options_.oem) oem_writer_.end(text);
        else if (options_.passes) pass_formatter_.end(rows_written_, text);
        else formatter_.end(rows_written_, text);
        if (!write_all(text) || std::fflush(stdout) != 0) return write_failed(errno);
        // Some write errors are reported only on closing, so the result of fclose counts as much
        // as that of a write. errno is cleared to keep an older value out of the message.
        errno = 0;
        if (std::fclose(stdout) != 0) return write_failed(errno);
        progress_.clear();
        return exit_status_;
    }

private:
    // The next batch of the input; false at its end.
    bool make(Batch& b)
    {
        // Cuts the input into pieces until the batch has enough points. current_, next_point_ and
        // left_ carry an unfinished set from one call to the next, so the calls must come one
        // after another and in order.
        b.clear();
        if (input_over_) return false;
        std::int64_t points = 0;
        std::string message;
        // A pass search counts as one point; an ephemeris message's batch
        // ends with a set, so that its segment is written at once.
        const std::int64_t batch_points = options_.passes ? k_batch_searches : k_batch_points;
        // With 25 points per set, each fitting one call, 41 sets fill a batch (1025 points). In a
        // pass search each set counts 1, so 4 sets fill it. For an ephemeris message the loop goes
        // on while the current set has points left.
        while (points < batch_points || (options_.oem && left_ > 0)) {
            if (left_ == 0) {
                const ElementStream::Item item = catalogue_.next(current_, message);
                if (item == ElementStream::Item::end) {
                    input_over_ = true;
                    break;
                }
                // A rejected set or failed input ends the batch here, with its message to be
                // printed after the rows of the pieces already collected. The next call continues
                // with the set after it, unless the run stops.
                if (item != ElementStream::Item::set) {
                    const bool failed = item == ElementStream::Item::failed;
                    b.message = failed ? "orv-tle: " + message : message;
                    b.exit_status = failed ? k_exit_usage : k_exit_rejected;
                    // A failed input always stops the run; a rejected set stops it only under
                    // --strict.
                    b.stops = failed || options_.strict;
                    input_over_ = b.stops;
                    break;
                }
                next_point_ = 0;
                // A pass search takes a set in one piece, whatever the number of grid points.
                left_ = options_.passes ? 1 : grid_.count;
                b.sets.push_back(current_);
            } else if (b.sets.empty()) {
                b.sets.push_back(current_);  // the rest of a set begun in the batch before
            }
            // If a call held 1000 points, a set of 2500 would give pieces from 0 and 1000 in one
            // batch, which then has 2000 points and is full, and a piece of 500 from 2000 in the
            // next, with ends_set true.
            const std::int32_t n = static_cast<std::int32_t>(std::min(left_, k_points_per_call));
            b.pieces.push_back({b.sets.size() - 1, next_point_, n, n == left_});
            next_point_ += n;
            left_ -= n;
            points += n;
        }
        if (!b.pieces.empty()) {
            // Only the first batch with pieces opens the output; a batch that holds just a message
            // leaves rows_made_ alone, so the first row still gets its mark later.
            b.opens_output = !rows_made_;
            rows_made_ = true;
        }
        // A batch without pieces is still passed on when it has a message, or a rejection at the
        // start of a batch would go unreported.
        return !b.pieces.empty() || !b.message.empty();
    }

    // Propagates and formats a batch; runs on a worker thread.
    void work(Batch& b) const
    {
        // Const, and it reads none of the members that make() and finish() change, so several
        // workers can run it at the same time on different batches.
        if (options_.passes) {
            search(b);
            return;
        }
        const std::size_t columns = geometry_.extra_columns().size();
        // Stays true until the first row is formatted; every later row, in this batch or another,
        // is written as following one.
        bool first = b.opens_output;
        for (const Piece& piece : b.pieces) {
            const ElementSet& set = b.sets[piece.set];
            // Only the set's first piece notes this, so a set cut into many pieces is named once.
            if (piece.first == 0) note_if_stale(b, set);
            const std::size_t n = static_cast<std::size_t>(piece.count);
            // The size of seconds stands for that of all these buffers, which therefore must grow
            // together. They never shrink: a shorter piece uses only their first n places.
            if (b.seconds.size() < n) {
                b.seconds.resize(n);
                b.instants.resize(n);
                b.minutes.resize(n);
                b.utc_days.resize(n);
                b.utc_seconds.resize(n);
                b.pos.resize(3 * n);
                b.vel.resize(3 * n);
                b.elements.resize(6 * n);
                b.point_status.resize(n);
            }
            for (std::size_t k = 0; k < n; ++k) {
                const std::int64_t point = piece.first + static_cast<std::int64_t>(k);
                // Each point is worked out from its index in the whole grid, not from the point
                // before, so the cuts between pieces do not influence the times.
                grid_point(grid_, set, point, b.seconds[k], b.instants[k]);
                // Only the arrays of the grid's own form are filled. The others may hold values of
                // an earlier piece, so times.utc must match the form filled here.
                if (grid_.utc) {
                    b.utc_days[k] = b.instants[k].day;
                    b.utc_seconds[k] = b.instants[k].second;
                } else {
                    b.minutes[k] = grid_minute(grid_, point);
                }
            }
            TimeList times;
            times.utc = grid_.utc;
            times.minutes = b.minutes.data();
            times.day = b.utc_days.data();
            times.second = b.utc_seconds.data();
            times.count = piece.count;
            const std::int32_t status =
                propagate_set(orv_, set, options_.gravity_code, options_.mode_code, times,
                              b.pos.data(), b.vel.data(), b.elements.data(),
                              b.point_status.data());
            // A status other than 0 means the whole call was refused, which ends the run. A single
            // point without a state is no error: it shows in point_status.
            if (status != 0) {
                b.error = "orv-tle: " + loaded_ + " refused the call (status " +
                          std::to_string(status) + ")";
                return;
            }
            if (geometry_.converts()) {
                // One row of extra columns per point, so column c of point k is at columns * k +
                // c. The size is set anew for each piece, unlike the buffers above.
                b.extra.resize(columns * n);
                if (!geometry_.convert(b.instants.data(), n, b.pos.data(), b.vel.data(),
                                       b.point_status.data(), b.extra.data(), b.scratch,
                                       b.error)) {
                    // convert() leaves its reason in b.error; the command's name is put before it
                    // here.
                    b.error = "orv-tle: " + b.error;
                    return;
                }
            }
            if (options_.oem) {
                gather(b, set, n, piece.ends_set);
                continue;
            }
            if (options_.svg) {
                add_ground_points(b, set, n, columns);
                continue;
            }
            PointRow row;
            row.set = &set;
            for (std::size_t k = 0; k < n; ++k) {
                // The row gives minutes since the set's epoch even for a UTC grid, because seconds
                // is filled for both forms.
                row.minutes = b.seconds[k] / 60.0;
                row.utc = b.instants[k];
                row.pos = &b.pos[3 * k];
                row.vel = &b.vel[3 * k];
                row.elements = &b.elements[6 * k];
                // Null when there are no extra columns, where b.extra may be empty and must not be
                // indexed.
                row.extra = columns > 0 ? &b.extra[columns * k] : nullptr;
                row.status = b.point_status[k];
                formatter_.row(row, first, b.text);
                first = false;
            }
        }
    }

    // Names on standard error, after the batch's rows, a set the grid uses
    // more than k_stale_days from its epoch.
    void note_if_stale(Batch& b, const ElementSet& set) const
    {
        const double days = days_from_epoch_over(grid_, set);
        if (days > k_stale_days) b.notes += "orv-tle: " + stale_set_text(set, days) + "\n";
    }

    // Adds the `n` points of a piece to its set's segment, and writes the
    // segment at the set's last piece; the points left out go to the notes.
    void gather(Batch& b, const ElementSet& set, std::size_t n, bool ends_set) const
    {
        // Copies just the n points of this piece; the buffers may be longer and hold older values
        // beyond them.
        b.set_pos.insert(b.set_pos.end(), b.pos.begin(), b.pos.begin() + 3 * n);
        b.set_vel.insert(b.set_vel.end(), b.vel.begin(), b.vel.begin() + 3 * n);
        b.set_instants.insert(b.set_instants.end(), b.instants.begin(), b.instants.begin() + n);
        b.set_status.insert(b.set_status.end(), b.point_status.begin(),
                            b.point_status.begin() + n);
        if (!ends_set) return;
        std::string why;
        if (!oem_times_valid(b.set_instants.data(), b.set_instants.size(), why)) {
            b.error = "orv-tle: " + std::to_string(set.catalog_number) +
                      (set.name.empty() ? "" : " " + set.name) + ": " + why;
            return;
        }
        // Receives the indices, within the whole set, of points that could not go into the
        // segment.
        std::vector<std::size_t> left_out;
        const bool written = oem_writer_.segment(
            b.text, set, options_.geometry.frame, b.set_instants.data(), b.set_status.size(),
            b.set_pos.data(), b.set_vel.data(), b.set_status.data(), &left_out);
        if (!left_out.empty()) {
            // Only the first left-out point is named with its time and status; the others are just
            // counted, so a long gap gives one line instead of thousands.
            const std::size_t k = left_out.front();
            b.notes += "orv-tle: " + std::to_string(set.catalog_number) +
                       (set.name.empty() ? "" : " " + set.name) + ": " +
                       std::to_string(left_out.size()) + " of " +
                       std::to_string(b.set_status.size()) +
                       " points without a state left out of the ephemeris" +
                       (written ? " (a segment for each run of points with a state)" : " (no segment)") +
                       ", the first at " +
                       format_iso_datetime(b.set_instants[k]) + " (" +
                       point_status_text(b.set_status[k]) + ")\n";
        }
        // Emptied after the set's last piece, so that the next set in this batch begins a segment
        // of its own.
        b.set_pos.clear();
        b.set_vel.clear();
        b.set_instants.clear();
        b.set_status.clear();
    }

    // Adds the ground points of a piece's `n` points to the batch's tracks:
    // latitude and longitude from the extra columns, NaN without a state.
    void add_ground_points(Batch& b, const ElementSet& set, std::size_t n,
                           std::size_t columns) const
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // Adds one track per piece, even for later pieces of a set, so that tracks and pieces
        // share their index. keep_for_picture() depends on this to join them.
        b.tracks.push_back({set.catalog_number, set.name, {}, {}, {}});
        GroundTrack& t = b.tracks.back();
        for (std::size_t k = 0; k < n; ++k) {
            // A point without a state is kept as NaN rather than dropped, so lat, lon and times
            // stay equally long and the line can be broken there.
            const bool state = point_has_state(b.point_status[k]);
            // Latitude and longitude are the first two extra columns. run_command() turns
            // --geodetic on for a map, so that they are present.
            t.lat.push_back(state ? b.extra[columns * k] : nan);
            t.lon.push_back(state ? b.extra[columns * k + 1] : nan);
            t.times.push_back(b.instants[k]);
        }
    }

    // Keeps what a batch adds to the picture of --format svg, in input order.
    void keep_for_picture(Batch& b)
    {
        // Called from finish(), where the batches arrive in input order. That order lets a later
        // piece join the track at the back of tracks_.
        if (!options_.svg) return;
        for (std::size_t k = 0; k < b.tracks.size(); ++k) {
            GroundTrack& t = b.tracks[k];
            // A piece from point 0 starts a new track; any other continues the last one. The test
            // for an empty list keeps back() below from being used on nothing.
            if (b.pieces[k].first == 0 || tracks_.empty()) {
                tracks_.push_back(std::move(t));
                continue;
            }
            GroundTrack& whole = tracks_.back();
            whole.lat.insert(whole.lat.end(), t.lat.begin(), t.lat.end());
            whole.lon.insert(whole.lon.end(), t.lon.begin(), t.lon.end());
            whole.times.insert(whole.times.end(), t.times.begin(), t.times.end());
        }
        // Moved rather than copied, which is fine because clear() empties b.sky before the batch
        // is used again.
        for (SkyChartPass& p : b.sky) sky_.push_back(std::move(p));
    }

    // The document of --format svg.
    std::string picture() const
    {
        std::string window;
        // A UTC grid has the same limits for every set; a grid in minutes has different dates for
        // each set, so the subtitle can only give it relative to the epoch.
        if (grid_.utc)
            window = format_iso_datetime(grid_.start) + " to " + format_iso_datetime(grid_.stop);
        else
            window = shortest(grid_.start_minutes) + " to " + shortest(grid_.stop_minutes) +
                     " min after each set's epoch";
        const Geodetic& place = options_.geometry.place;
        // Latitude and longitude in degrees, the angles of place being in rad. Without --observer
        // neither these nor seen_from gets into the picture.
        const double observer[2] = {degrees(place.lat), degrees_180(place.lon)};
        const std::string seen_from =
            "seen from " + place_text(observer[0], observer[1], place.height);
        // The passes are drawn from sky_ alone and the map from tracks_ alone; a run fills only
        // one of the two.
        if (options_.passes)
            return sky_chart_svg(sky_, "Passes above " + shortest(degrees(options_.min_elevation)) +
                                           "° " + seen_from + ", " + window,
                                 degrees(options_.min_elevation));
        // Shown in minutes for both forms of grid: a UTC step of 600 s appears as "10".
        const std::string step =
            grid_.utc ? shortest(grid_.step_seconds / 60.0) : shortest(grid_.step_minutes);
        return ground_track_svg(tracks_, window + ", every " + step + " min" +
                                             (options_.geometry.observer ? ", " + seen_from : ""),
                                options_.geometry.observer ? observer : nullptr);
    }

    static std::string shortest(double value)
    {
        char text[k_number_text_size];
        // The text is copied by the length that write_shortest() returns, so it does not depend on
        // a terminating NUL.
        return std::string(text, write_shortest(value, text));
    }

    // Searches the passes of every set of a batch; runs on a worker thread.
    void search(Batch& b) const
    {
        for (const Piece& piece : b.pieces) {
            const ElementSet& set = b.sets[piece.set];
            note_if_stale(b, set);
            UtcInstant start, stop;
            // Grid steps play no part in a search, only its first and last time. For a grid in
            // minutes these depend on the set's epoch, so they are worked out for each set.
            grid_window(grid_, set, start, stop);
            StateLoss loss;
            // Leaves the set's passes in b.passes and, in loss, whether a state was missing
            // somewhere in the window.
            if (!geometry_.passes(orv_, options_.gravity_code, options_.mode_code, set,
                                  options_.min_elevation, start, stop, b.passes, loss,
                                  b.error)) {
                b.error = "orv-tle: " + b.error;
                return;
            }
            // A loss of state is a note and not an error: the passes that were found are still
            // written, and the exit status does not change.
            if (loss.lost)
                b.notes += "orv-tle: " + std::to_string(set.catalog_number) +
                           (set.name.empty() ? "" : " " + set.name) +
                           ": no state at " + format_iso_datetime(loss.at) + " (" +
                           (loss.point_status != 0 ? point_status_text(loss.point_status)
                                                   : std::string("look angles not finite")) +
                           "): passes are searched only where the set gives a state\n";
            if (options_.svg) {
                for (const Pass& pass : b.passes) {
                    // The entry is added with an empty path first, and sample_pass_sky() then
                    // fills the path in place.
                    b.sky.push_back({set.catalog_number, set.name, pass, PassSky()});
                    if (!sample_pass_sky(orv_, options_.gravity_code, options_.mode_code,
                                         geometry_, set, pass, start, stop, k_sky_samples,
                                         b.sky.back().sky, b.error)) {
                        b.error = "orv-tle: " + b.error;
                        return;
                    }
                }
                continue;
            }
            // NaN stands for the absence of a limit, since every finite number, 0 included, could
            // be a real elevation of the Sun.
            const double sun_limit =
                options_.visible ? options_.sun_limit : std::numeric_limits<double>::quiet_NaN();
            // Works on the passes found above. b.lit is then read with the same index as b.passes,
            // and each part names its pass by that index.
            if (!geometry_.sunlit_passes(orv_, options_.gravity_code, options_.mode_code, set,
                                         options_.min_elevation, start, stop, sun_limit, b.passes,
                                         b.lit, b.parts, b.error)) {
                b.error = "orv-tle: " + b.error;
                return;
            }
            // Every row is written as if rows came before it; finish()
            // takes the separator off the first row of the output.
            if (options_.visible)
                for (const VisiblePart& part : b.parts)
                    pass_formatter_.row(set, b.passes[part.pass], b.lit[part.pass], &part, false,
                                        b.text);
            else
                for (std::size_t k = 0; k < b.passes.size(); ++k)
                    pass_formatter_.row(set, b.passes[k], b.lit[k], nullptr, false, b.text);
        }
    }

    // Writes a batch's rows, then its message; false stops the run.
    bool finish(Batch& b)
    {
        // Runs on the first batch with rows, which need not be the first batch: searches may find
        // nothing for many sets. The workers cannot know this, so the one character is removed
        // here, before rows_written_ is updated.
        if (options_.passes && options_.format == RowFormat::json && !rows_written_ &&
            !b.text.empty())
            b.text.erase(0, 1);
        // The rows go out even when the batch has an error, so everything formatted before the
        // failure is kept.
        if (!write_all(b.text)) {
            write_failed_ = true;
            // Saved at once, because later calls may change errno before execute() reports the
            // failure.
            write_error_ = errno;
            return false;
        }
        // Counts for the progress line. A set split over several batches is counted once, with its
        // last piece.
        for (const Piece& piece : b.pieces) {
            points_ += piece.count;
            if (piece.ends_set) ++sets_;
        }
        keep_for_picture(b);
        // Must come after the separator test above, which asks whether earlier batches wrote rows.
        rows_written_ = rows_written_ || !b.text.empty();
        progress_.update(sets_, points_);
        if (!b.notes.empty()) {
            // Standard output is buffered, so it is flushed before standard error is written; on a
            // terminal the note then appears after the rows it belongs to.
            if (std::fflush(stdout) != 0) {
                write_failed_ = true;
                write_error_ = errno;
                return false;
            }
            progress_.clear();
            std::fputs(b.notes.c_str(), stderr);
        }
        // An error hides the batch's message. The notes have been printed already, whichever of
        // the two follows.
        const std::string& message = b.error.empty() ? b.message : b.error;
        if (message.empty()) return true;
        if (std::fflush(stdout) != 0) {
            write_failed_ = true;
            write_error_ = errno;
            return false;
        }
        progress_.clear();
        std::fprintf(stderr, "%s\n", message.c_str());
        // The graver status wins: a run with a rejected set (1) and a later failure (2) ends with
        // 2, and a later rejection cannot lower it.
        exit_status_ = std::max(exit_status_, b.error.empty() ? b.exit_status : k_exit_failed);
        // A rejected set without --strict returns true here, so the run goes on with the next
        // batch.
        return b.error.empty() && !b.stops;
    }

    // Reports that standard output could not be written, for the reason
    // `error` (an errno value; 0 when the system gave none).
    int write_failed(int error)
    {
        // The progress line is removed first, or the message would be written onto the end of it.
        progress_.clear();
        std::fprintf(stderr, "orv-tle: standard output: %s\n",
                     error != 0 ? std::strerror(error) : "write error");
        return k_exit_failed;
    }

    // These five refer to objects owned by run_command(), which stay alive until execute()
    // returns.
    const Options& options_;
    const TimeGrid& grid_;
    const OrvFunctions& orv_;
    const std::string& loaded_;
    const PointGeometry& geometry_;
    // The three formatters are const and shared by all workers; each call gets the text it should
    // append to.
    const RowFormatter formatter_;
    const PassFormatter pass_formatter_;
    const OemWriter oem_writer_;
    // Used only by make(), which is the one place where the input advances.
    ElementStream catalogue_;
    Progress progress_;
    // --format svg: every set's ground track, or every pass.
    std::vector<GroundTrack> tracks_;
    std::vector<SkyChartPass> sky_;

    // Reading: the set being cut into pieces and what is left of it.
    ElementSet current_;
    // left_ is 0 between sets, which is the sign for make() to read the next one; next_point_ is
    // the index of the first point not yet handed out.
    std::int64_t next_point_ = 0, left_ = 0;
    bool input_over_ = false;
    // Set when pieces are made, before any row exists. rows_written_ below is set when text has
    // gone out; the two differ for pass searches that find nothing.
    bool rows_made_ = false;

    // Writing.
    std::int64_t sets_ = 0, points_ = 0;
    bool rows_written_ = false;
    // Lets execute() tell a broken output from an ordinary stop, after which the closing text is
    // still written.
    bool write_failed_ = false;
    int write_error_ = 0;  // errno of the failed write
    int exit_status_ = 0;
};

// Returns -1 to go on, 0 when the help is asked for, or an exit status above 0 after printing what
// was wrong. Options are handled from left to right, so a later one replaces an earlier one, and a
// bad option before --help is reported instead of the help.
int parse_options(int argc, char** argv, Options& o)
{
    bool only_files = false;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // A lone "-" is an input and not an option. After "--" every argument is an input, even
        // one that begins with a dash.
        if (only_files || a == "-" || a.empty() || a[0] != '-') {
            o.inputs.push_back(a);
            continue;
        }
        if (a == "--") {
            only_files = true;
            continue;
        }
        if (a == "--help" || a == "-h") return 0;
        // Options without a value, each setting its flag.
        const std::pair<const char*, bool*> flags[] = {
            {"--strict", &o.strict},
            {"--geodetic", &o.geometry.geodetic},
            {"--passes", &o.passes},
            {"--conjunctions", &o.conjunctions},
            {"--illumination", &o.geometry.illumination},
            {"--sun", &o.geometry.sun}};
        bool flag = false;
        for (const auto& f : flags) {
            // Compares the whole argument, so "--strict=yes" does not match and ends as an unknown
            // option, while "--sun=refracted" falls through to the branch that reads its value.
            if (a == f.first) *f.second = flag = true;
        }
        if (flag) continue;
        // The form without a value has to be caught here; otherwise the branch below would see an
        // empty twilight name.
        if (a == "--visible") {
            o.visible = true;
            o.sun_limit = twilight_limit(Twilight::nautical);
            continue;
        }
        std::string name = a, value;
        // Splits at the first "=", so a value may itself contain one, such as a file name.
        const std::size_t eq = a.find('=');
        if (eq != std::string::npos) {
            name = a.substr(0, eq);
            // Options whose value is optional, --visible and --sun, are missing from the list
            // below: their value must be joined with "=", so that a file name after them is not
            // taken for it.
            value = a.substr(eq + 1);
        } else if (a == "--start" || a == "--stop" || a == "--step" || a == "--gravity" ||
                   a == "--mode" || a == "--format" || a == "--library" || a == "--input-format" ||
                   a == "--jobs" || a == "--frame" || a == "--eop" || a == "--observer" ||
                   a == "--min-elevation" || a == "--threshold" || a == "--primaries" ||
                   a == "--frequency") {
            if (k + 1 >= argc) {
                std::fprintf(stderr, "orv-tle: %s needs a value\n", a.c_str());
                return k_exit_usage;
            }
            // Takes the next argument as it is, even with a leading dash, so "--min-elevation -5"
            // and a southern latitude after --observer both work.
            value = argv[++k];
        }
        if (name == "--start") {
            o.start = value;
        } else if (name == "--stop") {
            o.stop = value;
            o.stop_given = true;
        } else if (name == "--step") {
            o.step = value;
            o.step_given = true;
        } else if (name == "--threshold") {
            o.threshold = value;
        } else if (name == "--primaries") {
            o.primaries = value;
        } else if (name == "--library") {
            o.library = value;
        } else if (name == "--gravity" || name == "--mode") {
            const CodeTable& table = name == "--gravity" ? k_gravity_table : k_mode_table;
            // The two options differ only in their table and target field, so one branch serves
            // both.
            if (!code_of(table, value, name == "--gravity" ? o.gravity_code : o.mode_code)) {
                std::fprintf(stderr, "orv-tle: %s %s: expected %s\n", name.c_str(), value.c_str(),
                             names_text(table).c_str());
                return k_exit_usage;
            }
        } else if (name == "--format") {
            // Both flags are set again on every --format, so that "--format svg --format csv" ends
            // as plain CSV.
            o.oem = value == "oem" || value == "oem-xml";
            o.svg = value == "svg";
            if (value == "csv") o.format = RowFormat::csv;
            else if (value == "json") o.format = RowFormat::json;
            else if (o.oem) o.oem_form = value == "oem" ? OemForm::kvn : OemForm::xml;
            else if (!o.svg) {
                std::fprintf(stderr,
                             "orv-tle: --format %s: expected csv, json, oem, oem-xml or svg\n",
                             value.c_str());
                return k_exit_usage;
            }
        } else if (name == "--frame") {
            if (!parse_frame(value, o.geometry.frame)) {
                std::fprintf(stderr, "orv-tle: --frame %s: expected %s\n", value.c_str(),
                             names_text(k_frame_table).c_str());
                return k_exit_usage;
            }
        } else if (name == "--eop") {
            o.geometry.eop_file = value;
        } else if (name == "--observer") {
            if (!parse_observer(value, o.geometry.place)) {
                std::fprintf(stderr,
                             "orv-tle: --observer %s: expected LAT,LON,HEIGHT: degrees in -90 "
                             "to 90, degrees east, metres\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.geometry.observer = true;
        } else if (name == "--min-elevation") {
            double deg = 0.0;
            if (!parse_finite_number(value, deg) || deg < -90.0 || deg > 90.0) {
                std::fprintf(stderr, "orv-tle: --min-elevation %s: expected degrees in -90 to 90\n",
                             value.c_str());
                return k_exit_usage;
            }
            // The user gives degrees; from here on the elevation is in rad.
            o.min_elevation = radians(deg);
            o.min_elevation_given = true;
        } else if (name == "--visible") {
            // The starting value is only a placeholder: it is used only if parse_twilight()
            // accepted the name.
            Twilight twilight = Twilight::nautical;
            if (!parse_twilight(value, twilight)) {
                std::fprintf(stderr, "orv-tle: --visible=%s: expected civil, nautical or astronomical\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.visible = true;
            o.sun_limit = twilight_limit(twilight);
        } else if (name == "--sun") {
            if (value != "geometric" && value != "refracted") {
                std::fprintf(stderr, "orv-tle: --sun=%s: expected geometric or refracted\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.geometry.sun = true;
            o.geometry.sun_refracted = value == "refracted";
        } else if (name == "--frequency") {
            double hz = 0.0;
            // Written as a negated comparison, so that a NaN would be refused along with zero and
            // negative values.
            if (!parse_finite_number(value, hz) || !(hz > 0.0)) {
                std::fprintf(stderr, "orv-tle: --frequency %s: expected a frequency in Hz above 0\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.geometry.doppler = true;
            o.geometry.frequency = hz;
        } else if (name == "--input-format") {
            if (!input_format_from_name(value, o.input_format)) {
                std::fprintf(stderr, "orv-tle: --input-format %s: expected tle, json, csv, xml or kvn\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.format_given = true;
        } else if (name == "--jobs") {
            char* end = nullptr;
            const long jobs = std::strtol(value.c_str(), &end, 10);
            // Refuses an empty value and any text after the number, such as "4x". A number too
            // large for long comes back as the largest long, which the upper limit then refuses.
            if (value.empty() || *end != '\0' || jobs < 1 || jobs > k_max_jobs) {
                std::fprintf(stderr, "orv-tle: --jobs %s: expected a number of threads from 1 to %d\n",
                             value.c_str(), k_max_jobs);
                return k_exit_usage;
            }
            o.jobs = static_cast<int>(jobs);
        } else {
            std::fprintf(stderr, "orv-tle: unknown option %s (see --help)\n", a.c_str());
            return k_exit_usage;
        }
    }
    // Done after the loop, so standard input is read only when no file was named anywhere on the
    // command line.
    if (o.inputs.empty()) o.inputs.push_back("-");
    return -1;
}

// What options cannot go together; "" when they can.
std::string conflict(const Options& o)
{
    // True when an option needs the conversions of PointGeometry. "--frame teme" does not count,
    // since it is the default and needs none.
    const bool geometry = o.geometry.frame != Frame::teme || !o.geometry.eop_file.empty() ||
                          o.geometry.geodetic || o.geometry.observer || o.passes || o.svg ||
                          o.geometry.illumination;
    // Comes first, so that a build without ERFA says so, instead of asking for further options
    // that it would refuse as well. The first conflict found is the only one reported.
    if (geometry && !PointGeometry::available())
        return "this build has no ERFA: --frame itrf and j2000, --eop, --geodetic, --observer, "
               "--passes, --illumination and --format svg are not available";
    // Both columns are properties of a line of sight, so they need a place to look from.
    if ((o.geometry.sun || o.geometry.doppler) && !o.geometry.observer)
        return "--sun and --frequency add columns to --observer rows: they need --observer";
    if (o.visible && !o.passes) return "--visible applies to --passes only";
    if (o.passes && (o.geometry.sun || o.geometry.doppler || o.geometry.illumination))
        return "--passes lists passes: --sun, --frequency and --illumination do not apply "
               "(its rows have an illumination column)";
    if (o.passes && !o.geometry.observer) return "--passes needs --observer";
    if (o.passes && (o.oem || o.geometry.geodetic || o.geometry.frame != Frame::teme))
        return "--passes lists passes: --format oem, --frame and --geodetic do not apply";
    if (o.oem && (o.geometry.geodetic || o.geometry.observer || o.geometry.illumination))
        return "--format oem holds states only: --geodetic, --observer and --illumination do "
               "not apply";
    if (o.min_elevation_given && !o.passes) return "--min-elevation applies to --passes only";
    if (o.svg && o.geometry.frame != Frame::teme)
        return "--format svg draws ground tracks or sky charts: --frame does not apply";
    if (o.svg && (o.visible || o.geometry.illumination || o.geometry.sun || o.geometry.doppler))
        return "--format svg draws ground tracks or sky charts: --visible, --illumination, "
               "--sun and --frequency do not apply";
    // The flag computed at the top covers most options named here; --step is caught through
    // step_given, because its default text is never empty.
    if (o.conjunctions && (o.passes || o.oem || o.svg || o.step_given || geometry))
        return "--conjunctions lists events: --step, --format oem and svg, --frame, --eop, "
               "--geodetic, --observer, --passes and --illumination do not apply";
    if (!o.conjunctions && (!o.threshold.empty() || !o.primaries.empty()))
        return "--threshold and --primaries apply to --conjunctions only";
    return "";
}

}  // namespace

// The command; main() is its guard.
int run_command(int argc, char** argv)
{
    Options options;
    const int parsed = parse_options(argc, argv, options);
    if (parsed == 0) {
        print_help();
        return 0;
    }
    if (parsed > 0) return parsed;

    // Checked before any file is opened or the library loaded, so a wrong combination costs
    // nothing.
    std::string error = conflict(options);
    if (!error.empty()) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    if (options.conjunctions) {
        // Conjunctions have a command of their own, which gets the time texts unparsed and the
        // library path unopened; nothing below this branch applies to them.
        ConjunctionCommand command;
        command.inputs = options.inputs;
        command.primaries = options.primaries;
        command.start = options.start;
        command.stop = options.stop;
        command.threshold = options.threshold;
        command.gravity_code = options.gravity_code;
        command.mode_code = options.mode_code;
        command.format = options.format;
        command.format_given = options.format_given;
        command.input_format = options.input_format;
        command.strict = options.strict;
        command.jobs = options.jobs;
        command.library = options.library;
        return run_conjunctions(command);
    }
    TimeGrid grid;
    // An empty stop asks for the default. The option names are passed along so that an error can
    // name the option at fault.
    if (!make_time_grid(options.start, options.stop_given ? options.stop : std::string(),
                        options.step, grid, error, {"--start", "--stop", "--step"})) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    // A map of ground tracks is drawn from the ground points.
    if (options.svg && !options.passes) options.geometry.geodetic = true;
    PointGeometry geometry;
    // Only a UTC grid can be checked against the Earth orientation data now. With minutes since
    // epoch the dates are known only once each set is read.
    if (!geometry.open(options.geometry, error) ||
        (grid.utc && (!geometry.covers(grid.start, error) || !geometry.covers(grid.stop, error)))) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    OrvFunctions orv;
    std::string loaded;
    if (!load_command_library(options.library, orv, loaded, error)) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    orv.installed();

    // Static because stdio may go on using the buffer until stdout is closed, even after this
    // function has been left by an exception. setvbuf must be called before the first output on
    // the stream.
    static char out_buffer[1 << 16];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    // The creation date of an ephemeris message.
    const auto since_1970 = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // Hands over the day number of 1970-01-01 together with all the seconds since then, to be
    // brought into the form of a day and a time within it.
    const UtcInstant now =
        normalised(days_from_civil(1970, 1, 1), static_cast<double>(since_1970.count()));
    // Built last, since its constructor reads the extra columns of the open geometry and keeps
    // references to all that was prepared above.
    Run run(options, grid, orv, loaded, geometry, now);
    return run.execute();
}

// Whatever the command throws (no memory, a thread that cannot be started)
// ends it with exit status 2 and one line on standard error. SIGINT keeps
// its default action, which ends every thread at once: the exit status is
// that of a process killed by SIGINT (130 in a shell).
int main(int argc, char** argv)
{
    try {
        return run_command(argc, argv);
    } catch (...) {
        // Brings out the rows still held in the buffer before the message, so that the two keep
        // their order.
        std::fflush(stdout);
        std::fprintf(stderr, "orv-tle: %s\n", failure_text().c_str());
        return k_exit_failed;
    }
}
