/*
 * Writes satellite passes as CSV lines or as a JSON array, appending to the caller's string. The
 * caller runs begin, then row for each pass, then end, and says which row is first, because the
 * formatter keeps no count. Small helpers write the cells with their leading comma, so row itself
 * writes the catalogue number that opens the line. Angles come in as radians and are converted
 * just before writing.
 */
#include "write/pass_rows.h"

#include "frames/angles.h"

namespace {

// An instant and an angle in degrees, or two empty cells.
void append_event(std::string& out, bool present, const UtcInstant& t, double degrees, bool json,
                  const char* time_key, const char* angle_key)
{
    char utc[k_utc_text_size];
    // The time is not read when the event is absent. When it is present but its year cannot be
    // written, the time cell is left empty and the angle is still given, so both columns always
    // exist.
    const bool time = present && format_utc(t, utc);
    if (json) {
        out += std::string(",\"") + time_key + "\":";
        out += time ? "\"" + std::string(utc) + "\"" : std::string("null");
        out += std::string(",\"") + angle_key + "\":";
        if (present) append_shortest(out, degrees);
        else out += "null";
        return;
    }
    out += ',';
    if (time) out += utc;
    out += ',';
    if (present) append_shortest(out, degrees);
}

// How a pass begins or ends: `crossing` (rise or set), window or failure.
const char* edge_text(PassEdge edge, const char* crossing)
{
    switch (edge) {
    case PassEdge::crossing: return crossing;
    case PassEdge::window: return "window";
    case PassEdge::failure: return "failure";
    }
    // Reached only by a value outside the enumerators, which is then reported as a failure.
    return "failure";
}

void append_edge(std::string& out, const char* text, bool json, const char* key)
{
    // The text is inserted without escaping or CSV quoting, so it must be a plain word free of
    // quotes, commas and line breaks.
    if (json) out += std::string(",\"") + key + "\":\"" + text + "\"";
    else out += std::string(",") + text;
}

}  // namespace

void PassFormatter::begin(std::string& out) const
{
    if (format_ == RowFormat::json) {
        out += '[';
    } else {
        out += k_pass_csv_header;
        // This widens the header only; the matching cells come from row, when it is given a part.
        if (visible_) out += std::string(",") + k_visible_csv_columns;
        out += '\n';
    }
}

void PassFormatter::end(bool any_rows, std::string& out) const
{
    if (format_ == RowFormat::json) out += any_rows ? "\n]\n" : "]\n";
}

void PassFormatter::row(const ElementSet& set, const Pass& pass, Illumination lit,
                        const VisiblePart* part, bool first, std::string& out) const
{
    const bool json = format_ == RowFormat::json;
    if (json) {
        if (!first) out += ',';
        out += "\n{\"catalog\":" + std::to_string(set.catalog_number) + ",\"name\":";
    } else {
        out += std::to_string(set.catalog_number) + ',';
    }
    append_text_cell(out, set.name, json);
    // A pass already under way when the window opens has no rise: both cells stay empty and the
    // begins column says window.
    append_event(out, pass.begins == PassEdge::crossing, pass.rise,
                 degrees_0_360(pass.rise_az), json, "rise", "rise_az");
    // The culmination is written as present for every pass, whichever way the pass begins or ends.
    append_event(out, true, pass.culmination, degrees(pass.culmination_el), json, "culmination",
                 "culmination_el");
    append_event(out, pass.ends == PassEdge::crossing, pass.set, degrees_0_360(pass.set_az),
                 json, "set", "set_az");
    append_edge(out, edge_text(pass.begins, "rise"), json, "begins");
    append_edge(out, edge_text(pass.ends, "set"), json, "ends");
    append_edge(out, illumination_text(lit), json, "illumination");
    // With visible_ set, a part must be passed for the row to have as many cells as the header.
    if (visible_ && part != nullptr) {
        char utc[k_utc_text_size];
        const UtcInstant* ends[2] = {&part->start, &part->end};
        const char* keys[2] = {"visible_start", "visible_end"};
        for (int k = 0; k < 2; ++k) {
            const bool time = format_utc(*ends[k], utc);
            if (json) out += std::string(",\"") + keys[k] + "\":";
            else out += ',';
            // An end whose year cannot be written gives an empty cell or null, so the columns
            // after it keep their places.
            if (time) out += json ? "\"" + std::string(utc) + "\"" : std::string(utc);
            else if (json) out += "null";
        }
        if (json) out += ",\"visible_el\":";
        else out += ',';
        append_shortest(out, degrees(part->top_el));
        if (json) out += ",\"visible_az\":";
        else out += ',';
        append_shortest(out, degrees_0_360(part->top_az));
    }
    out += json ? "}" : "\n";
}
