// orv-tle: propagates the element sets of a file of two-line element sets
// or orbit mean-element messages over a grid of times with libOrv_tle and
// writes one row per point as CSV or JSON.
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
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

#include "element_reader.h"
#include "element_set.h"
#include "input_source.h"
#include "library_loader.h"
#include "propagate_sets.h"
#include "utc_time.h"

namespace {

constexpr int k_exit_rejected = 1;
constexpr int k_exit_usage = 2;
// Points per library call: bounds the memory of long grids. Typical grids
// fit in one call per element set.
constexpr std::int64_t k_chunk = 4096;

const char* const k_csv_header =
    "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text";

void print_help()
{
    std::printf(
        "Usage: orv-tle [options] [FILE...]\n"
        "\n"
        "Propagates every element set of the files FILE (standard input when no FILE\n"
        "is given, or for \"-\") with libOrv_tle and writes one row per element set\n"
        "and time. A file holds two-line element sets (each may have a name line\n"
        "before it) or orbit mean-element messages: a JSON array of records, CSV\n"
        "with a header row of keywords, XML (<omm> elements, alone or in <ndm>), or\n"
        "KVN (KEYWORD = value lines, each record from CCSDS_OMM_VERS on).\n"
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
        "  --gravity G       wgs72old, wgs72 or wgs84 [wgs72]\n"
        "  --mode M          a (legacy) or i (improved) [i]\n"
        "  --format F        csv or json [csv]\n"
        "  --input-format F  tle, json, csv, xml or kvn [recognised from the content]\n"
        "  --strict          stop at the first rejected element set [off]\n"
        "  --library PATH    libOrv_tle to load [the library built beside orv-tle]\n"
        "  --help            this text\n"
        "\n"
        "Columns: %s\n"
        "(position m, velocity m/s, a m, angles rad, minutes since the set's epoch).\n"
        "Rejected element sets and records are reported on standard error; the\n"
        "exit status is then 1. Usage errors and unreadable files give 2.\n"
        "\n"
        "Example:\n"
        "  orv-tle --start 2026-12-21T06:00:00Z --step PT10M --gravity wgs84 \\\n"
        "          examples/catalogue.tle\n"
        "  orv-tle --stop 0 elements.json\n",
        k_csv_header);
}

struct Options {
    std::vector<std::string> inputs;
    std::string library;
    std::string start = "0", stop, step = "60";
    bool stop_given = false;
    int32_t gravity_code = 72;
    int32_t mode_code = 1;
    bool json = false;
    bool strict = false;
    bool format_given = false;
    InputFormat input_format = InputFormat::tle;
};

bool parse_number(const std::string& s, double& value)
{
    if (s.empty()) return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(value);
}

// The grid of times: minutes since each set's epoch, or absolute UTC times.
struct TimeGrid {
    bool utc = false;
    double start_minutes = 0.0, step_minutes = 0.0;
    UtcInstant start;
    double step_seconds = 0.0;
    std::int64_t count = 0;
};

bool make_grid(const Options& o, TimeGrid& g, std::string& error)
{
    double start = 0.0, stop = 0.0, step = 0.0;
    const bool numeric_start = parse_number(o.start, start);
    if (numeric_start) {
        const std::string stop_text = o.stop_given ? o.stop : "1440";
        if (!parse_number(stop_text, stop)) {
            error = "--stop " + stop_text + ": expected minutes, as --start is given in minutes";
            return false;
        }
        if (!parse_number(o.step, step) || !(step > 0.0)) {
            error = "--step " + o.step + ": expected a positive number of minutes";
            return false;
        }
        g.utc = false;
        g.start_minutes = start;
        g.step_minutes = step;
        if (stop < start) {
            error = "--stop is before --start";
            return false;
        }
        const double n = std::floor((stop - start) / step + 1e-9);
        if (!(n < 1e12)) {
            error = "the time grid has too many points";
            return false;
        }
        g.count = static_cast<std::int64_t>(n) + 1;
        return true;
    }
    UtcInstant t0, t1;
    if (!parse_iso_datetime(o.start, t0)) {
        error = "--start " + o.start + ": expected minutes or an ISO 8601 UTC date-time";
        return false;
    }
    if (o.stop_given) {
        if (!parse_iso_datetime(o.stop, t1)) {
            error = "--stop " + o.stop + ": expected an ISO 8601 UTC date-time, as --start is one";
            return false;
        }
    } else {
        t1 = t0;
        t1.day += 1;
    }
    double step_seconds = 0.0;
    if (parse_number(o.step, step)) {
        step_seconds = step * 60.0;
    } else if (!parse_iso_duration(o.step, step_seconds)) {
        error = "--step " + o.step + ": expected minutes or an ISO 8601 duration such as PT10M";
        return false;
    }
    if (!(step_seconds > 0.0)) {
        error = "--step " + o.step + ": the step must be positive";
        return false;
    }
    const double span = static_cast<double>(t1.day - t0.day) * 86400.0 + (t1.second - t0.second);
    if (span < 0.0) {
        error = "--stop is before --start";
        return false;
    }
    const double n = std::floor(span / step_seconds + 1e-9);
    if (!(n < 1e12)) {
        error = "the time grid has too many points";
        return false;
    }
    g.utc = true;
    g.start = t0;
    g.step_seconds = step_seconds;
    g.count = static_cast<std::int64_t>(n) + 1;
    return true;
}

// Point k of the grid for one element set: seconds since its epoch and the
// UTC instant.
void grid_point(const TimeGrid& g, const ElementSet& s, std::int64_t k, double& seconds,
                UtcInstant& at)
{
    const double kk = static_cast<double>(k);
    if (g.utc) {
        at = normalised(g.start.day, g.start.second + kk * g.step_seconds);
        seconds = static_cast<double>(at.day - s.epoch_day) * 86400.0 +
                  (at.second - s.epoch_fraction * 86400.0);
    } else {
        seconds = (g.start_minutes + kk * g.step_minutes) * 60.0;
        at = normalised(s.epoch_day, s.epoch_fraction * 86400.0 + seconds);
    }
}

// Shortest decimal that reads back as the same double.
void put_number(std::string& out, double v, bool json)
{
    if (!std::isfinite(v)) {
        if (json) out += "null";
        else out += std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
        return;
    }
    char buffer[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    out += buffer;
}

void put_csv_text(std::string& out, const std::string& s)
{
    const bool quote = s.find_first_of(",\"\r\n") != std::string::npos ||
                       (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!quote) {
        out += s;
        return;
    }
    out += '"';
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void put_json_text(std::string& out, const std::string& s)
{
    out += '"';
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            // Control characters, and bytes outside ASCII whose encoding
            // the input does not tell, as code points of the same value.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

class Writer {
public:
    explicit Writer(bool json) : json_(json)
    {
        if (json_) std::fputs("[", stdout);
        else std::printf("%s\n", k_csv_header);
    }
    ~Writer()
    {
        if (json_) std::fputs(rows_ > 0 ? "\n]\n" : "]\n", stdout);
        std::fflush(stdout);
    }

    void row(const ElementSet& s, double minutes, const UtcInstant& at, const double* pos,
             const double* vel, const double* el, int32_t status)
    {
        // Statuses 1 to 4 leave no state of the point's own, and -999 no
        // elements: those cells stay empty (null in JSON).
        const bool has_state = !(status >= 1 && status <= 4);
        const bool has_elements = has_state && status != -999;
        line_.clear();
        if (json_) {
            line_ += rows_ > 0 ? ",\n{" : "\n{";
            line_ += "\"catalog\":" + std::to_string(s.catalog_number) + ",\"name\":";
            if (s.name.empty()) line_ += "null";
            else put_json_text(line_, s.name);
            line_ += ",\"minutes\":";
            put_number(line_, minutes, true);
            line_ += ",\"utc\":\"" + format_iso_datetime(at) + "\"";
            static const char* const k_keys[12] = {"x",  "y", "z", "vx",   "vy",   "vz",
                                                   "a",  "e", "i", "argp", "raan", "m"};
            for (int k = 0; k < 12; ++k) {
                line_ += ",\"";
                line_ += k_keys[k];
                line_ += "\":";
                const bool present = k < 6 ? has_state : has_elements;
                if (present) put_number(line_, k < 3 ? pos[k] : k < 6 ? vel[k - 3] : el[k - 6], true);
                else line_ += "null";
            }
            line_ += ",\"status\":" + std::to_string(status) + ",\"status_text\":";
            put_json_text(line_, point_status_text(status));
            line_ += '}';
        } else {
            line_ += std::to_string(s.catalog_number);
            line_ += ',';
            put_csv_text(line_, s.name);
            line_ += ',';
            put_number(line_, minutes, false);
            line_ += ',';
            line_ += format_iso_datetime(at);
            for (int k = 0; k < 12; ++k) {
                line_ += ',';
                const bool present = k < 6 ? has_state : has_elements;
                if (present)
                    put_number(line_, k < 3 ? pos[k] : k < 6 ? vel[k - 3] : el[k - 6], false);
            }
            line_ += ',' + std::to_string(status) + ',';
            line_ += point_status_text(status);
            line_ += '\n';
        }
        std::fwrite(line_.data(), 1, line_.size(), stdout);
        ++rows_;
    }

private:
    bool json_;
    std::int64_t rows_ = 0;
    std::string line_;
};

// A progress line on a terminal's standard error, for runs of more than a
// second.
class Progress {
public:
    Progress() : enabled_(orv_isatty(orv_fileno(stderr)) != 0), begin_(Clock::now()), last_(begin_) {}
    void update(std::int64_t sets, std::int64_t points)
    {
        if (!enabled_) return;
        const Clock::time_point now = Clock::now();
        if (now - begin_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250))
            return;
        last_ = now;
        std::fprintf(stderr, "\rorv-tle: %lld element sets, %lld points",
                     static_cast<long long>(sets), static_cast<long long>(points));
        std::fflush(stderr);
        shown_ = true;
    }
    // Clears the line before another message or at the end.
    void clear()
    {
        if (!shown_) return;
        std::fprintf(stderr, "\r%60s\r", "");
        shown_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point begin_, last_;
};

int parse_options(int argc, char** argv, Options& o)
{
    bool only_files = false;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (only_files || a == "-" || a.empty() || a[0] != '-') {
            o.inputs.push_back(a);
            continue;
        }
        if (a == "--") {
            only_files = true;
            continue;
        }
        if (a == "--help" || a == "-h") return 0;
        if (a == "--strict") {
            o.strict = true;
            continue;
        }
        std::string name = a, value;
        const std::size_t eq = a.find('=');
        if (eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
        } else if (a == "--start" || a == "--stop" || a == "--step" || a == "--gravity" ||
                   a == "--mode" || a == "--format" || a == "--library" || a == "--input-format") {
            if (k + 1 >= argc) {
                std::fprintf(stderr, "orv-tle: %s needs a value\n", a.c_str());
                return k_exit_usage;
            }
            value = argv[++k];
        }
        if (name == "--start") {
            o.start = value;
        } else if (name == "--stop") {
            o.stop = value;
            o.stop_given = true;
        } else if (name == "--step") {
            o.step = value;
        } else if (name == "--library") {
            o.library = value;
        } else if (name == "--gravity") {
            if (value == "wgs72old") o.gravity_code = 721;
            else if (value == "wgs72") o.gravity_code = 72;
            else if (value == "wgs84") o.gravity_code = 84;
            else {
                std::fprintf(stderr, "orv-tle: --gravity %s: expected wgs72old, wgs72 or wgs84\n",
                             value.c_str());
                return k_exit_usage;
            }
        } else if (name == "--mode") {
            if (value == "a") o.mode_code = 0;
            else if (value == "i") o.mode_code = 1;
            else {
                std::fprintf(stderr, "orv-tle: --mode %s: expected a or i\n", value.c_str());
                return k_exit_usage;
            }
        } else if (name == "--format") {
            if (value == "csv") o.json = false;
            else if (value == "json") o.json = true;
            else {
                std::fprintf(stderr, "orv-tle: --format %s: expected csv or json\n", value.c_str());
                return k_exit_usage;
            }
        } else if (name == "--input-format") {
            if (!input_format_from_name(value, o.input_format)) {
                std::fprintf(stderr, "orv-tle: --input-format %s: expected tle, json, csv, xml or kvn\n",
                             value.c_str());
                return k_exit_usage;
            }
            o.format_given = true;
        } else {
            std::fprintf(stderr, "orv-tle: unknown option %s (see --help)\n", a.c_str());
            return k_exit_usage;
        }
    }
    if (o.inputs.empty()) o.inputs.push_back("-");
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    const int parsed = parse_options(argc, argv, options);
    if (parsed == 0) {
        print_help();
        return 0;
    }
    if (parsed > 0) return parsed;

    TimeGrid grid;
    std::string error;
    if (!make_grid(options, grid, error)) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    OrvFunctions orv;
    std::string loaded;
    if (!load_orv_library(options.library, orv, loaded, error)) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_usage;
    }
    orv.installed();

    static char out_buffer[1 << 16];
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);

    const std::int64_t chunk = grid.count < k_chunk ? grid.count : k_chunk;
    std::vector<double> time(static_cast<std::size_t>(chunk)), minutes(time.size());
    std::vector<UtcInstant> instants(time.size());
    std::vector<double> pos(3 * time.size()), vel(3 * time.size()), el(6 * time.size());
    std::vector<int32_t> point_status(time.size());

    int exit_status = 0;
    std::int64_t sets = 0, points = 0;
    Progress progress;
    {
        Writer writer(options.json);
        for (const std::string& input : options.inputs) {
            const bool from_stdin = input == "-";
            std::FILE* in = from_stdin ? stdin : std::fopen(input.c_str(), "rb");
            if (in == nullptr) {
                progress.clear();
                std::fprintf(stderr, "orv-tle: %s: %s\n", input.c_str(), std::strerror(errno));
                exit_status = k_exit_usage;
                break;
            }
            const std::string source = from_stdin ? std::string("<stdin>") : input;
            InputSource bytes(in);
            const InputFormat format = options.format_given ? options.input_format : bytes.detect();
            std::unique_ptr<ElementReader> reader = make_element_reader(bytes, source, format, error);
            if (!reader) {
                if (!from_stdin) std::fclose(in);
                progress.clear();
                std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
                exit_status = k_exit_usage;
                break;
            }
            ElementSet set;
            std::string message;
            bool stop = false;
            for (;;) {
                const ElementReader::Result r = reader->next(set, message);
                if (r == ElementReader::Result::end) break;
                if (r == ElementReader::Result::rejected) {
                    std::fflush(stdout);
                    progress.clear();
                    std::fprintf(stderr, "%s\n", message.c_str());
                    exit_status = k_exit_rejected;
                    if (options.strict) {
                        stop = true;
                        break;
                    }
                    continue;
                }
                const int32_t init_mode = 1;
                for (std::int64_t first = 0; first < grid.count; first += chunk) {
                    const std::int64_t left = grid.count - first;
                    const int32_t n = static_cast<int32_t>(left < chunk ? left : chunk);
                    for (int32_t k = 0; k < n; ++k) {
                        grid_point(grid, set, first + k, time[k], instants[k]);
                        minutes[k] = time[k] / 60.0;
                    }
                    int32_t status = 0;
                    orv.sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
                             &set.mean_anomaly, &set.mean_motion, &set.bstar,
                             &options.gravity_code, &options.mode_code, time.data(), &n,
                             pos.data(), vel.data(), el.data(), point_status.data(), &status);
                    if (status != 0) {
                        std::fprintf(stderr, "orv-tle: %s refused the call (status %d)\n",
                                     loaded.c_str(), static_cast<int>(status));
                        return k_exit_usage;
                    }
                    for (int32_t k = 0; k < n; ++k)
                        writer.row(set, minutes[k], instants[k], &pos[3 * k], &vel[3 * k],
                                   &el[6 * k], point_status[k]);
                    points += n;
                    progress.update(sets, points);
                }
                ++sets;
            }
            if (!from_stdin) std::fclose(in);
            if (stop) break;
        }
    }
    progress.clear();
    return exit_status;
}
