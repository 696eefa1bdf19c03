// Bytes of one input (a file, standard input or text in memory), with the start
// of it kept aside so that the form of the input can be recognised before
// any reader consumes it. A leading UTF-8 byte-order mark is dropped.
#pragma once

#include <cstdio>
#include <string>

enum class InputFormat { tle, json, csv, xml, kvn };

// "tle", "json", "csv", "xml" or "kvn".
bool input_format_from_name(const std::string& name, InputFormat& format);
const char* input_format_name(InputFormat format);

class InputSource {
public:
    // Reads `in`, which stays owned by the caller.
    explicit InputSource(std::FILE* in);
    // Reads the bytes of `text`.
    explicit InputSource(std::string text);

    // The next byte, or EOF.
    int get()
    {
        if (pos_ < buffer_.size()) return static_cast<unsigned char>(buffer_[pos_++]);
        return in_ != nullptr ? std::getc(in_) : EOF;
    }

    // Appends the rest of the input to `out`; false on a read error.
    bool read_all(std::string& out);

    // The form of the input from its first non-blank line: '[' or '{' is
    // JSON, '<' XML, CCSDS_OMM_VERS the keyword = value form, a row of
    // comma-separated keywords CSV, anything else two-line element sets.
    // Consumes nothing.
    InputFormat detect();

private:
    std::FILE* in_;  // null for text in memory
    std::string buffer_;  // bytes read ahead, handed out first
    std::size_t pos_ = 0;
};
