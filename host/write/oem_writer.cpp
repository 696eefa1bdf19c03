#include "write/oem_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Decimals of km and of km/s: a millimetre and a micrometre per second.
constexpr int k_position_decimals = 6;
constexpr int k_velocity_decimals = 9;

// YYYY-MM-DDThh:mm:ss.ffffff, the CCSDS ASCII time code A, to the
// microsecond, without a zone (TIME_SYSTEM says UTC).
std::string epoch_text(const UtcInstant& t)
{
    long long us = std::llround(t.second * 1e6);
    std::int64_t day = t.day;
    if (us >= 86400000000LL) {
        us -= 86400000000LL;
        ++day;
    }
    const CivilDate d = civil_from_days(day);
    const long long s = us / 1000000;
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02lld:%02lld:%02lld.%06lld",
                  static_cast<long long>(d.year), d.month, d.day, s / 3600, s / 60 % 60, s % 60,
                  us % 1000000);
    return text;
}

void append_number(std::string& out, double value, int decimals)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      std::chars_format::fixed, decimals);
    out.append(text, result.ptr);
}

// `text` with the five characters XML reserves escaped.
std::string xml_text(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

bool finite_state(const double* p, const double* v)
{
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(p[k]) || !std::isfinite(v[k])) return false;
    return true;
}

const char* const k_state_tags[6] = {"X", "Y", "Z", "X_DOT", "Y_DOT", "Z_DOT"};

}  // namespace

std::string oem_object_name(const ElementSet& set)
{
    return set.name.empty() ? std::to_string(set.catalog_number) : set.name;
}

std::string oem_object_id(const ElementSet& set)
{
    return set.designator.empty() ? std::to_string(set.catalog_number) : set.designator;
}

OemWriter::OemWriter(OemForm form, std::string originator, const UtcInstant& creation)
    : form_(form), originator_(std::move(originator)), creation_(creation)
{
}

void OemWriter::begin(std::string& out) const
{
    if (form_ == OemForm::kvn) {
        out += "CCSDS_OEM_VERS = 2.0\n";
        out += "CREATION_DATE = " + epoch_text(creation_) + "\n";
        out += "ORIGINATOR = " + originator_ + "\n";
        return;
    }
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<oem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xsi:noNamespaceSchemaLocation=\"http://sanaregistry.org/r/ndmxml/ndmxml-1.0-master.xsd\" "
           "id=\"CCSDS_OEM_VERS\" version=\"2.0\">\n";
    out += "  <header>\n";
    out += "    <CREATION_DATE>" + epoch_text(creation_) + "</CREATION_DATE>\n";
    out += "    <ORIGINATOR>" + xml_text(originator_) + "</ORIGINATOR>\n";
    out += "  </header>\n";
    out += "  <body>\n";
}

bool OemWriter::segment(std::string& out, const ElementSet& set, Frame frame,
                        const UtcInstant* times, std::size_t count, const double* pos,
                        const double* vel, const std::int32_t* point_status,
                        std::vector<std::size_t>* left_out) const
{
    std::vector<std::size_t> written;
    written.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (point_has_state(point_status[i]) && finite_state(pos + 3 * i, vel + 3 * i))
            written.push_back(i);
        else if (left_out != nullptr)
            left_out->push_back(i);
    }
    if (written.empty()) return false;

    const std::string name = oem_object_name(set);
    const std::string id = oem_object_id(set);
    const std::string start = epoch_text(times[written.front()]);
    const std::string stop = epoch_text(times[written.back()]);
    const bool kvn = form_ == OemForm::kvn;
    if (kvn) {
        out += "\nMETA_START\n";
        out += "OBJECT_NAME = " + name + "\n";
        out += "OBJECT_ID = " + id + "\n";
        out += "CENTER_NAME = EARTH\n";
        out += std::string("REF_FRAME = ") + oem_frame_name(frame) + "\n";
        out += "TIME_SYSTEM = UTC\n";
        out += "START_TIME = " + start + "\n";
        out += "STOP_TIME = " + stop + "\n";
        out += "META_STOP\n\n";
    } else {
        out += "    <segment>\n";
        out += "      <metadata>\n";
        out += "        <OBJECT_NAME>" + xml_text(name) + "</OBJECT_NAME>\n";
        out += "        <OBJECT_ID>" + xml_text(id) + "</OBJECT_ID>\n";
        out += "        <CENTER_NAME>EARTH</CENTER_NAME>\n";
        out += std::string("        <REF_FRAME>") + oem_frame_name(frame) + "</REF_FRAME>\n";
        out += "        <TIME_SYSTEM>UTC</TIME_SYSTEM>\n";
        out += "        <START_TIME>" + start + "</START_TIME>\n";
        out += "        <STOP_TIME>" + stop + "</STOP_TIME>\n";
        out += "      </metadata>\n";
        out += "      <data>\n";
    }
    for (std::size_t i : written) {
        const double state[6] = {pos[3 * i] / 1000.0,     pos[3 * i + 1] / 1000.0,
                                 pos[3 * i + 2] / 1000.0, vel[3 * i] / 1000.0,
                                 vel[3 * i + 1] / 1000.0, vel[3 * i + 2] / 1000.0};
        if (kvn) {
            out += epoch_text(times[i]);
            for (int k = 0; k < 6; ++k) {
                out += ' ';
                append_number(out, state[k], k < 3 ? k_position_decimals : k_velocity_decimals);
            }
            out += '\n';
        } else {
            out += "        <stateVector>\n";
            out += "          <EPOCH>" + epoch_text(times[i]) + "</EPOCH>\n";
            for (int k = 0; k < 6; ++k) {
                out += std::string("          <") + k_state_tags[k] + ">";
                append_number(out, state[k], k < 3 ? k_position_decimals : k_velocity_decimals);
                out += std::string("</") + k_state_tags[k] + ">\n";
            }
            out += "        </stateVector>\n";
        }
    }
    if (!kvn) {
        out += "      </data>\n";
        out += "    </segment>\n";
    }
    return true;
}

void OemWriter::end(std::string& out) const
{
    if (form_ == OemForm::xml) out += "  </body>\n</oem>\n";
}
