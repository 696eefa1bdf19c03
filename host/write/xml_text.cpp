/*
 * Turns a byte string into XML-ready text in one pass. At each position valid_sequence measures
 * the character there, and xml_text then copies it, swaps it for an entity or puts a replacement.
 */
#include "write/xml_text.h"

namespace {

const char* const k_replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence of a code point allowed in XML that
// starts at s[k], or 0 when none does.
std::size_t valid_sequence(const std::string& s, std::size_t k)
{
    const unsigned char b0 = static_cast<unsigned char>(s[k]);
    std::size_t length = 0;
    unsigned long cp = 0;
    if (b0 < 0x80) return (b0 < 0x20 || b0 == 0x7f) ? 0 : 1;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values past U+10FFFF, so none
    // of them is accepted as a first byte.
    if (b0 >= 0xc2 && b0 <= 0xdf) length = 2, cp = b0 & 0x1f;
    else if (b0 >= 0xe0 && b0 <= 0xef) length = 3, cp = b0 & 0x0f;
    else if (b0 >= 0xf0 && b0 <= 0xf4) length = 4, cp = b0 & 0x07;
    else return 0;
    if (k + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[k + i]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    // Indexed by length: the bytes E0 80 80 decode to 0, below the 0x800 that three bytes require,
    // and are refused.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    if (cp <= 0x9f || cp == 0xfffe || cp == 0xffff) return 0;  // C1 controls, non-characters
    return length;
}

}  // namespace

std::string xml_text(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t k = 0; k < bytes.size();) {
        const std::size_t n = valid_sequence(bytes, k);
        if (n == 0) {
            out += k_replacement;
            // Stepping a single byte keeps what follows a broken sequence: E2 82 41 gives two
            // replacements and then A.
            ++k;
            continue;
        }
        switch (bytes[k]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.append(bytes, k, n);
        }
        k += n;
    }
    return out;
}
