// Reader of two-line element sets, with or without a name line before each
// set. Every set is checked column by column; a set that fails a check is
// reported with the file, the line, the field and what was wrong, and the
// reader moves on to the next set.
// A line longer than k_max_line_bytes ends the input (InputError).
#pragma once

#include <string>

#include "element_reader.h"
#include "input_source.h"

class TleReader : public ElementReader {
public:
    // Reads from `in`, which stays owned by the caller; `source` names it in
    // messages.
    TleReader(InputSource& in, std::string source);

    // The next element set, or a rejected one (then `message` tells why),
    // or the end of the input.
    Result next(ElementSet& set, std::string& message) override;

    struct Line {
        std::string text;         // at most k_kept characters, CR and trailing blanks removed
        std::size_t length = 0;   // length of the line with the same removals
        long number = 0;          // 1-based line number in the input
    };

    // Longest line kept in full; longer ones are only counted.
    static constexpr std::size_t k_kept = 256;

private:
    bool read_line(Line& line);
    bool next_nonblank(Line& line);
    std::string where(const Line& line) const;
    // After a damaged line 1: drops the line 2 that belongs to it, if next.
    void skip_line2_after_reject();

    InputSource& in_;
    std::string source_;
    long line_number_ = 0;
    bool have_pending_ = false;
    Line pending_;
};

// Checks and converts one pair of data lines (69 characters each, as
// TleReader::Line holds them). Returns an empty string on success, else
// "<field>: <what was wrong>" and the number of the offending line in
// `bad_line`.
std::string parse_tle_lines(const TleReader::Line& line1, const TleReader::Line& line2,
                            ElementSet& set, long& bad_line);

// Checksum of a data line: digits summed, each minus sign counting 1,
// modulo 10, over the first 68 columns.
int tle_checksum(const std::string& line);
