/*
 * Fixed word lists for the library's integer codes, with lookups from word to code and back. Each
 * array is wrapped in a table of pointer and count, so the same linear searches serve all of them
 * and an entry added to an array needs no other change here. Names match exactly, case included.
 */
#include "propagate/code_tables.h"

namespace {

const CodeName k_gravity[] = {{"wgs72old", 721}, {"wgs72", 72}, {"wgs84", 84}};
const CodeName k_mode[] = {{"a", 0}, {"i", 1}};
// Code 5 has no entry, so name_of gives nullptr for it.
const CodeName k_status[] = {{"success", 0},
                             {"mean eccentricity out of range", 1},
                             {"mean motion not positive", 2},
                             {"perturbed eccentricity out of range", 3},
                             {"semi-latus rectum negative", 4},
                             {"decayed", 6},
                             {"osculating elements not defined", -999}};

}  // namespace

const CodeTable k_gravity_table{k_gravity, sizeof k_gravity / sizeof k_gravity[0]};
const CodeTable k_mode_table{k_mode, sizeof k_mode / sizeof k_mode[0]};
const CodeTable k_status_table{k_status, sizeof k_status / sizeof k_status[0]};

bool code_of(const CodeTable& table, const std::string& name, std::int32_t& code)
{
    for (std::size_t k = 0; k < table.count; ++k)
        if (name == table.entries[k].name) {
            code = table.entries[k].code;
            return true;
        }
    return false;
}

const char* name_of(const CodeTable& table, std::int32_t code)
{
    for (std::size_t k = 0; k < table.count; ++k)
        if (table.entries[k].code == code) return table.entries[k].name;
    return nullptr;
}

std::string names_text(const CodeTable& table)
{
    std::string text;
    for (std::size_t k = 0; k < table.count; ++k) {
        // With two names, k = 1 is already the last, so the text is "a or i" without a comma.
        if (k > 0) text += k + 1 == table.count ? " or " : ", ";
        text += table.entries[k].name;
    }
    return text;
}
