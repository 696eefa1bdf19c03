// The words for the codes of the interface, one table each, the same for
// every host: the gravity models and modes of Orv_tle_sgp4 by the names
// the command takes, and the texts of its point statuses. The frames'
// table is in frames/frame_names.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CodeName {
    const char* name;
    std::int32_t code;
};

struct CodeTable {
    const CodeName* entries;
    std::size_t count;
};

// wgs72old 721, wgs72 72, wgs84 84.
extern const CodeTable k_gravity_table;
// a 0 (legacy), i 1 (improved).
extern const CodeTable k_mode_table;
// Each point status of Orv_tle_sgp4 with its text ("success", ...).
extern const CodeTable k_status_table;

// The code named `name` exactly; false for a name not in the table.
bool code_of(const CodeTable& table, const std::string& name, std::int32_t& code);

// The name of `code`; nullptr for a code not in the table.
const char* name_of(const CodeTable& table, std::int32_t code);

// The names in order, for a message: "wgs72old, wgs72 or wgs84".
std::string names_text(const CodeTable& table);
