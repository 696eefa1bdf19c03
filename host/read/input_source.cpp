/*
 * Supplies the bytes of a file, pipe or string to the readers, bounded by a limit and without a
 * leading UTF-8 byte-order mark. Bytes read ahead, by the constructor or by detect(), stay in
 * buffer_ from pos_ on, and read_all() hands them out before it turns to the stream. Failures are
 * thrown as InputError.
 */
#include "read/input_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

#include "read/text.h"

namespace {

// Bytes looked at to recognise the form; a first line longer than this is
// judged by its beginning.
constexpr std::size_t k_detect_limit = 65536;

// A CSV header row: comma-separated cells, one of them a keyword that
// every element-set row has.
bool is_keyword_header(const std::string& line)
{
    if (line.find(',') == std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        // Quotes are trimmed with the blanks and case is ignored, so a cell written as "epoch" in
        // quotes matches too.
        const std::string cell = upper(trimmed(
            line.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
            " \t\r\n\""));
        if (cell == "EPOCH" || cell == "NORAD_CAT_ID" || cell == "MEAN_MOTION") return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace

bool input_format_from_name(const std::string& name, InputFormat& format)
{
    // Compares with input_format_name, so both directions share one spelling; `format` is left as
    // it was when no name matches.
    static const InputFormat k_all[] = {InputFormat::tle, InputFormat::json, InputFormat::csv,
                                        InputFormat::xml, InputFormat::kvn};
    for (InputFormat f : k_all)
        if (name == input_format_name(f)) {
            format = f;
            return true;
        }
    return false;
}

const char* input_format_name(InputFormat format)
{
    switch (format) {
    case InputFormat::tle: return "tle";
    case InputFormat::json: return "json";
    case InputFormat::csv: return "csv";
    case InputFormat::xml: return "xml";
    case InputFormat::kvn: return "kvn";
    }
    return "tle";
}

InputError line_too_long(long line)
{
    return InputError("line longer than " + std::to_string(k_max_line_bytes) + " bytes", line);
}

InputSource::InputSource(std::FILE* in, std::uint64_t limit) : in_(in), limit_(limit)
{
    // A regular file is measured before it is read; a pipe or a device is
    // counted as it is read.
    struct stat info;
    // If fstat fails or the input is not a regular file, the limit still holds through the count
    // of bytes read.
    if (fstat(fileno(in_), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) > limit_)
        throw InputError(std::to_string(static_cast<long long>(info.st_size)) + " bytes, " +
                         too_large());
    const int c0 = read_byte();
    if (c0 == EOF) return;
    if (c0 == 0xef) {
        const int c1 = read_byte();
        // The third byte is read only after the second matched. Bytes that turn out not to be a
        // mark go into buffer_: EF 41 leaves both there as content.
        const int c2 = c1 == 0xbb ? read_byte() : EOF;
        if (c1 == 0xbb && c2 == 0xbf) return;  // byte-order mark
        buffer_ += static_cast<char>(c0);
        if (c1 != EOF) buffer_ += static_cast<char>(c1);
        if (c2 != EOF) buffer_ += static_cast<char>(c2);
        return;
    }
    buffer_ += static_cast<char>(c0);
}

InputSource::InputSource(std::string text, std::uint64_t limit)
    : in_(nullptr), limit_(limit), buffer_(std::move(text))
{
    if (buffer_.size() > limit_)
        throw InputError(std::to_string(buffer_.size()) + " bytes, " + too_large());
    // The mark is stepped over by position; the text itself stays in place.
    if (buffer_.compare(0, 3, "\xef\xbb\xbf") == 0) pos_ = 3;
}

std::string InputSource::too_large() const
{
    return "larger than the limit of " + std::to_string(limit_) + " bytes";
}

int InputSource::read_byte()
{
    const int c = std::getc(in_);
    if (c == EOF) {
        if (std::ferror(in_)) throw InputError(errno != 0 ? std::strerror(errno) : "read error");
        return EOF;
    }
    // Exactly limit_ bytes pass and the next one throws. The bytes of a byte-order mark count too.
    if (++read_ > limit_) throw InputError(too_large());
    return c;
}

void InputSource::read_all(std::string& out)
{
    const std::size_t start = out.size();
    // What was read ahead comes first, or the start of the input would be lost; the buffer is then
    // emptied so that it is not delivered twice.
    out.append(buffer_, pos_, std::string::npos);
    buffer_.clear();
    pos_ = 0;
    if (in_ != nullptr) {
        char chunk[65536];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in_)) > 0) {
            // Reading stops at the first chunk with a NUL, so a large binary file is not read to
            // its end. n stays above 0 here, which is how the append after the loop knows of that
            // chunk.
            if (std::memchr(chunk, '\0', n) != nullptr) break;
            read_ += n;
            if (read_ > limit_) throw InputError(too_large());
            out.append(chunk, n);
        }
        if (n == 0 && std::ferror(in_))
            throw InputError(errno != 0 ? std::strerror(errno) : "read error");
        if (n > 0) out.append(chunk, n);  // the chunk with a NUL, found below
    }
    const std::size_t nul = out.find('\0', start);
    if (nul != std::string::npos) {
        const long line = 1 + static_cast<long>(std::count(out.begin() + static_cast<std::ptrdiff_t>(start),
                                                           out.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
        throw InputError("a NUL byte: not a text file", line);
    }
}

InputFormat InputSource::detect()
{
    // Read ahead to the end of the first line that holds more than blanks.
    std::size_t scan = pos_;
    // Index of the first byte that is not blank; pos_ is not moved, so recognising the form
    // consumes nothing.
    std::size_t first = std::string::npos;
    for (;;) {
        if (scan == buffer_.size()) {
            // Checked when the buffered bytes are used up: past the limit, or with no stream
            // behind the buffer, the form is judged by what is there.
            if (buffer_.size() - pos_ >= k_detect_limit || in_ == nullptr) break;
            const int c = read_byte();
            if (c == EOF) break;
            buffer_ += static_cast<char>(c);
        }
        const char c = buffer_[scan++];
        if (first == std::string::npos) {
            if (!is_space(c)) first = scan - 1;
        } else if (c == '\n') {
            break;
        }
    }
    // An empty or blank input counts as TLE.
    if (first == std::string::npos) return InputFormat::tle;
    std::size_t end = buffer_.find('\n', first);
    if (end == std::string::npos) end = buffer_.size();
    const std::string line = buffer_.substr(first, end - first);
    if (line[0] == '[' || line[0] == '{') return InputFormat::json;
    if (line[0] == '<') return InputFormat::xml;
    // A prefix test, so whatever follows the keyword on the line does not matter; case does.
    if (line.compare(0, 14, "CCSDS_OMM_VERS") == 0) return InputFormat::kvn;
    // The tests on the first characters come before this one, which looks at the whole line; a
    // line that matches none of them is taken as TLE.
    if (is_keyword_header(line)) return InputFormat::csv;
    return InputFormat::tle;
}
