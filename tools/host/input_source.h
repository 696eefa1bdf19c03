// Bytes of one input (a file, standard input or text in memory), with the start
// of it kept aside so that the form of the input can be recognised before
// any reader consumes it. A leading UTF-8 byte-order mark is dropped.
//
// Every read is bounded: an input larger than its limit, a line longer than
// k_max_line_bytes, or a stream that cannot be read (a directory, an I/O
// error) throws InputError, which the readers' callers turn into the
// failure of the whole input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

// Largest input of element sets, in bytes: 512 MiB. A catalogue of 100 000
// sets takes about 250 MB in its largest form (XML, some 2.5 KB a record),
// 110 MB in JSON, 16 MB as two-line sets.
constexpr std::uint64_t k_max_input_bytes = std::uint64_t(1) << 29;

// Longest line of a two-line element file, a KVN message or an Earth
// orientation file, and longest CSV row, in bytes, line end excluded: 4 KiB.
// The longest lines these forms hold are some 200 bytes (a row of a finals
// file: 188).
constexpr std::size_t k_max_line_bytes = 4096;

// Why an input cannot be read: `line` is the line it concerns (0 when it
// concerns the whole input), what() the reason, without the input's name.
class InputError : public std::runtime_error {
public:
    InputError(const std::string& what, long line = 0) : std::runtime_error(what), line(line) {}
    long line;

    // "<source>[:<line>]: <what>".
    std::string message(const std::string& source) const
    {
        return source + (line != 0 ? ":" + std::to_string(line) : std::string()) + ": " + what();
    }
};

// The error of a line longer than k_max_line_bytes, at line `line`.
InputError line_too_long(long line);

enum class InputFormat { tle, json, csv, xml, kvn };

// "tle", "json", "csv", "xml" or "kvn".
bool input_format_from_name(const std::string& name, InputFormat& format);
const char* input_format_name(InputFormat format);

class InputSource {
public:
    // Reads `in`, which stays owned by the caller, up to `limit` bytes. A
    // regular file larger than the limit is refused at once.
    explicit InputSource(std::FILE* in, std::uint64_t limit = k_max_input_bytes);
    // Reads the bytes of `text`, no more than `limit` of them.
    explicit InputSource(std::string text, std::uint64_t limit = k_max_input_bytes);

    // The next byte, or EOF at the end of the input. Throws InputError
    // when the stream cannot be read or goes beyond the limit.
    int get()
    {
        if (pos_ < buffer_.size()) return static_cast<unsigned char>(buffer_[pos_++]);
        return in_ != nullptr ? read_byte() : EOF;
    }

    // Appends the rest of the input to `out`, for the forms parsed as a
    // whole document (JSON, XML), which hold no NUL byte: throws
    // InputError at a NUL byte (then the input is not text, and a device
    // such as /dev/zero is refused at its first byte), beyond the limit, or
    // when the stream cannot be read.
    void read_all(std::string& out);

    // The form of the input from its first non-blank line: '[' or '{' is
    // JSON, '<' XML, CCSDS_OMM_VERS the keyword = value form, a row of
    // comma-separated keywords CSV, anything else two-line element sets.
    // Consumes nothing.
    InputFormat detect();

private:
    int read_byte();
    std::string too_large() const;

    std::FILE* in_;  // null for text in memory
    std::uint64_t limit_;
    std::uint64_t read_ = 0;  // bytes taken from `in_`
    std::string buffer_;  // bytes read ahead, handed out first
    std::size_t pos_ = 0;
};
