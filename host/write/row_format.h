// Rows of points as text, CSV or JSON: the shortest decimal of a double,
// the quoting of text cells, and a formatter of whole rows (one element
// set at one time: its identity, the time, the state, the osculating
// elements, the status, and columns a host adds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "read/element_set.h"
#include "time/utc_time.h"

// Room that write_shortest needs. Its texts are 24 bytes at most (a sign,
// 17 digits, a point and an exponent of three digits); it may write past
// the end of its text up to this room.
constexpr std::size_t k_number_text_size = 48;

// Writes at `out` (k_number_text_size bytes) the shortest decimal that reads
// back as `value` (the same double through strtod or any correctly rounding
// reader), and returns the end of the text; no NUL is written, and the
// bytes of the room after the text are undefined. The layout
// is printf's %g at the precision of the digits, at least 15: fixed when the
// decimal exponent X is in [-4, max(15, digits)), otherwise d.ddde+XX with
// at least two exponent digits. Non-finite values give "nan", "inf" and
// "-inf"; -0 gives "-0".
char* write_shortest(double value, char* out);

// Writes `text` as a CSV cell at `out`, which has room for
// 2 * text.size() + 2 bytes; returns the end. The cell is quoted, with
// inner quotes doubled, when the text holds a comma, a quote, CR or LF, or
// begins or ends with a space.
char* write_csv_text(const std::string& text, char* out);

// Writes `text` as a JSON string with its quotes at `out`, which has room
// for 6 * text.size() + 2 bytes; returns the end. Quote and backslash are
// escaped; control bytes and bytes from 0x7f up, whose encoding the input
// does not tell, become \u00XX of the same value.
char* write_json_text(const std::string& text, char* out);

// Appends to `out` the shortest decimal of `value` (write_shortest).
void append_shortest(std::string& out, double value);

// Appends to `out` a CSV cell (write_csv_text) or a JSON value
// (write_json_text) holding `text`; an empty text is null in JSON.
void append_text_cell(std::string& out, const std::string& text, bool json);

enum class RowFormat { csv, json };

// One point of one element set, as a row shows it. The pointers are read
// during RowFormatter::row only.
struct PointRow {
    const ElementSet* set = nullptr;
    double minutes = 0.0;              // time since the set's epoch, min
    UtcInstant utc;                    // the same time as a UTC instant
    const double* pos = nullptr;       // x, y, z, m
    const double* vel = nullptr;       // vx, vy, vz, m/s
    const double* elements = nullptr;  // a (m), e, i, argp, raan, m (rad)
    const double* extra = nullptr;     // one value per extra column (null when none)
    std::int32_t status = 0;           // the library's point status
};

// Writes rows with the columns catalog, name, minutes, utc, x, y, z, vx,
// vy, vz, a, e, i, argp, raan, m, status, status_text, then the extra
// columns it was made with. CSV: a header line, one line per row. JSON: an
// array of one object per row, one per line, keyed by the column names.
//
// Cells: a point of status 1 to 4 has no state and leaves every number
// from x on empty (null in JSON); status -999 leaves the elements empty.
// Numbers are written by write_shortest; non-finite numbers are null in
// JSON. An empty name is an empty cell (null in JSON). The UTC cell is
// YYYY-MM-DDThh:mm:ss.fffZ (empty outside the years 0 to 9999).
//
// A formatter holds no state between calls: one formatter may serve any
// number of threads at once.
class RowFormatter {
public:
    // extra_columns: names of numeric columns written after status_text,
    // filled from PointRow::extra; their cells are empty when the point
    // has no state. A column named k_illumination_column (illumination.h)
    // holds Illumination codes and is written as their words.
    explicit RowFormatter(RowFormat format, std::vector<std::string> extra_columns = {});

    // The column names, comma-separated (the CSV header line without its
    // line end).
    const std::string& columns() const { return columns_; }

    // Appends what comes before the first row: the header line, or "[".
    void begin(std::string& out) const;

    // Appends `point`; `first` tells whether it is the first row of the
    // output (JSON puts a comma before every other row).
    void row(const PointRow& point, bool first, std::string& out) const;

    // Appends what comes after the last row; `any_rows` tells whether
    // rows were written.
    void end(bool any_rows, std::string& out) const;

private:
    RowFormat format_;
    std::vector<std::string> extra_columns_;
    std::vector<bool> word_columns_;  // extra columns written as Illumination words
    std::string columns_;
    std::size_t fixed_bound_;  // bytes of a row, but for the name
};
