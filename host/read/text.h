// The small text helpers of the readers (element sets, Earth orientation,
// date-times), written once: classes of characters, trimming, upper case,
// digits at a place, and the pieces of their one-line messages.
#pragma once

#include <cstddef>
#include <string>

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A space or a tab.
inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A space, a tab, a carriage return or a line feed.
inline bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `s` without the characters of `drop` at either end (by default spaces,
// tabs, carriage returns and line feeds).
std::string trimmed(const std::string& s, const char* drop = " \t\r\n");

// `s` in upper case (ASCII letters).
std::string upper(std::string s);

// The `n` digits at s[pos..pos + n) as a number; false when one is not a
// digit or they run past the end.
bool digits_at(const std::string& s, std::size_t pos, std::size_t n, int& value);

// `text` in quotes for a one-line message, control and non-ASCII bytes as
// \xNN.
std::string quoted(const std::string& text);

// Columns first..last (1-based, inclusive) of a line of fixed columns.
std::string columns(const std::string& line, std::size_t first, std::size_t last);

// "<name> (columns <first>-<last>)": a field of fixed columns in messages.
std::string field_name(const char* name, std::size_t first, std::size_t last);
