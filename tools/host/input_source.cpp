/*
 * Recognises the form of an input by peeking at its first non-blank line, without losing a byte
 * for the reader that follows. The constructors drop a leading byte-order mark; detect() then
 * reads ahead into buffer_ and leaves pos_ alone, and read_all() hands out that buffer before it
 * turns to the stream. Once bytes have been consumed, detect() judges only what is left.
 */
#include "input_source.h"

#include <cctype>
#include <utility>

namespace {

// Bytes looked at to recognise the form; a first line longer than this is
// judged by its beginning.
constexpr std::size_t k_detect_limit = 65536;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string upper_trimmed(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (is_space(s[b]) || s[b] == '"')) ++b;
    while (e > b && (is_space(s[e - 1]) || s[e - 1] == '"')) --e;
    std::string out = s.substr(b, e - b);
    // The cast matters: toupper is undefined for a negative char other than EOF, which bytes from
    // 0x80 up can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// A CSV header row: comma-separated cells, one of them a keyword that
// every element-set row has.
bool is_keyword_header(const std::string& line)
{
    if (line.find(',') == std::string::npos) return false;
    std::size_t start = 0;
    for (;;) {
        // The last cell has no comma behind it and takes the rest of the line. For
        // "OBJECT_NAME,Epoch" the cells are OBJECT_NAME and EPOCH, and the second answers true.
        const std::size_t comma = line.find(',', start);
        const std::string cell =
            upper_trimmed(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (cell == "EPOCH" || cell == "NORAD_CAT_ID" || cell == "MEAN_MOTION") return true;
        if (comma == std::string::npos) return false;
        start = comma + 1;
    }
}

}  // namespace

bool input_format_from_name(const std::string& name, InputFormat& format)
{
    // A form left out of this list cannot be chosen by name. An unknown name leaves `format` as it
    // was.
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

InputSource::InputSource(std::FILE* in) : in_(in)
{
    const int c0 = std::getc(in_);
    if (c0 == EOF) return;
    if (c0 == 0xef) {
        const int c1 = std::getc(in_);
        // The third byte is taken only after 0xef 0xbb. Whatever turns out not to be a mark goes
        // into buffer_: EF 41 keeps two bytes, EF BB 41 all three.
        const int c2 = c1 == 0xbb ? std::getc(in_) : EOF;
        if (c1 == 0xbb && c2 == 0xbf) return;  // byte-order mark
        buffer_ += static_cast<char>(c0);
        if (c1 != EOF) buffer_ += static_cast<char>(c1);
        if (c2 != EOF) buffer_ += static_cast<char>(c2);
        return;
    }
    buffer_ += static_cast<char>(c0);
}

InputSource::InputSource(std::string text) : in_(nullptr), buffer_(std::move(text))
{
    if (buffer_.compare(0, 3, "\xef\xbb\xbf") == 0) pos_ = 3;
}

bool InputSource::read_all(std::string& out)
{
    out.append(buffer_, pos_, std::string::npos);
    // Buffer and position are reset together, as a position past the end of an empty buffer would
    // make a later append throw.
    buffer_.clear();
    pos_ = 0;
    if (in_ == nullptr) return true;
    char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in_)) > 0) out.append(chunk, n);
    // fread gives 0 both at the end and on an error; on false, `out` still holds the bytes read
    // before it.
    return !std::ferror(in_);
}

InputFormat InputSource::detect()
{
    // Read ahead to the end of the first line that holds more than blanks.
    std::size_t scan = pos_;
    std::size_t first = std::string::npos;
    for (;;) {
        if (scan == buffer_.size()) {
            // Text in memory has nothing more to fetch; a stream stops after k_detect_limit unread
            // bytes, so input without a line end cannot fill memory.
            if (buffer_.size() - pos_ >= k_detect_limit || in_ == nullptr) break;
            const int c = std::getc(in_);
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
    // Empty or all-blank input counts as two-line sets. Past this point `line` has at least one
    // character, so line[0] exists.
    if (first == std::string::npos) return InputFormat::tle;
    std::size_t end = buffer_.find('\n', first);
    if (end == std::string::npos) end = buffer_.size();
    const std::string line = buffer_.substr(first, end - first);
    if (line[0] == '[' || line[0] == '{') return InputFormat::json;
    if (line[0] == '<') return InputFormat::xml;
    if (line.compare(0, 14, "CCSDS_OMM_VERS") == 0) return InputFormat::kvn;
    if (is_keyword_header(line)) return InputFormat::csv;
    return InputFormat::tle;
}
