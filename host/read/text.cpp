/*
 * Small string helpers that trim, change case, read digits and cut or name fixed columns; each
 * works only on its arguments and keeps no state.
 */
#include "read/text.h"

#include <cctype>

std::string trimmed(const std::string& s, const char* drop)
{
    const std::size_t b = s.find_first_not_of(drop);
    // Without this return, substr would get npos as its start and throw.
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(drop) - b + 1);
}

std::string upper(std::string s)
{
    // toupper is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool digits_at(const std::string& s, std::size_t pos, std::size_t n, int& value)
{
    if (pos + n > s.size()) return false;
    value = 0;
    for (std::size_t k = pos; k < pos + n; ++k) {
        if (!is_digit(s[k])) return false;
        value = value * 10 + (s[k] - '0');
    }
    return true;
}

std::string quoted(const std::string& text)
{
    static const char k_hex[] = "0123456789abcdef";
    std::string out = "'";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            out += "\\x";
            out += k_hex[u >> 4];
            out += k_hex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "'";
}

std::string columns(const std::string& line, std::size_t first, std::size_t last)
{
    // A line shorter than first - 1 characters makes substr throw; one that ends before last gives
    // a shorter field.
    return line.substr(first - 1, last - first + 1);
}

std::string field_name(const char* name, std::size_t first, std::size_t last)
{
    return std::string(name) + " (columns " + std::to_string(first) + "-" + std::to_string(last) +
           ")";
}
