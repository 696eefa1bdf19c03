// Text made safe for XML from any bytes: the one escaping of the XML
// writers (orbit ephemeris messages, SVG pictures).
#pragma once

#include <string>

// `bytes` as XML character data or an attribute value: & < > " ' become
// entities; bytes that are not UTF-8 (a stray or cut sequence, an
// overlong form, a surrogate, beyond U+10FFFF) and control characters
// (U+0000 to U+001F, U+007F to U+009F, U+FFFE, U+FFFF), none of which may
// stand in XML, become U+FFFD, one per byte.
std::string xml_text(const std::string& bytes);
