// The C functions of the code tables (include/orv_tle_tools.h, "Code
// tables") over propagate/code_tables and frames/frame_names.
#include <cstring>
#include <string>

#include "frames/frame_names.h"
#include "orv_tle_tools.h"
#include "propagate/code_tables.h"

namespace {

// The table of ORV_TOOLS_TABLE_*; nullptr for another number.
const CodeTable* table_of(int32_t table)
{
    switch (table) {
    case ORV_TOOLS_TABLE_GRAVITY: return &k_gravity_table;
    case ORV_TOOLS_TABLE_MODE: return &k_mode_table;
    case ORV_TOOLS_TABLE_FRAME: return &k_frame_table;
    case ORV_TOOLS_TABLE_STATUS: return &k_status_table;
    default: return nullptr;
    }
}

// Looks `name` up in `table` for the three name-to-code functions below. The answer goes into a
// local first, so on ORV_TOOLS_FAILED (a NULL argument or a name the table lacks) the caller's
// *code keeps its old value.
int32_t code_named(const CodeTable& table, const char* name, int32_t* code)
{
    int32_t found = 0;
    if (name == nullptr || code == nullptr || !code_of(table, name, found)) return ORV_TOOLS_FAILED;
    *code = found;
    return ORV_TOOLS_OK;
}

}  // namespace

extern "C" {

// A caller can list a table without knowing its length: start at index 0 and go up until the
// result is 0. Either output may be NULL when it is not wanted.
int32_t Orv_tools_code_entry(int32_t table, int32_t index, const char** name, int32_t* code)
{
    const CodeTable* t = table_of(table);
    // The sign is tested before the cast, so a negative index is never turned into a huge size_t.
    if (t == nullptr || index < 0 || static_cast<size_t>(index) >= t->count) return 0;
    if (name != nullptr) *name = t->entries[index].name;
    if (code != nullptr) *code = t->entries[index].code;
    return 1;
}

int32_t Orv_tools_gravity_code(const char* name, int32_t* code)
{
    return code_named(k_gravity_table, name, code);
}

const char* Orv_tools_gravity_name(int32_t code) { return name_of(k_gravity_table, code); }

int32_t Orv_tools_mode_code(const char* name, int32_t* code)
{
    return code_named(k_mode_table, name, code);
}

const char* Orv_tools_mode_name(int32_t code) { return name_of(k_mode_table, code); }

int32_t Orv_tools_frame_code(const char* name, int32_t* code)
{
    return code_named(k_frame_table, name, code);
}

const char* Orv_tools_frame_name(int32_t code) { return name_of(k_frame_table, code); }

void Orv_tools_code_table(const int32_t* table, const int32_t* capacity, int32_t* count,
                          int32_t* codes, char* names, const int32_t* names_size)
{
    if (count == nullptr) return;
    *count = 0;
    // *count is already 0 here, so a return before the last line reads as "nothing written".
    const CodeTable* t = table != nullptr ? table_of(*table) : nullptr;
    if (t == nullptr || capacity == nullptr || codes == nullptr || names == nullptr ||
        names_size == nullptr || *names_size <= 0)
        return;
    std::string lines;
    for (size_t k = 0; k < t->count; ++k) lines += (k > 0 ? "\n" : "") + std::string(t->entries[k].name);
    // All or nothing: the names need one byte more than their length for the NUL, hence >=. Names
    // of 3 and 4 characters join to 8 with the newline, so names_size must be at least 9.
    if (static_cast<int64_t>(t->count) > *capacity || lines.size() >= static_cast<size_t>(*names_size))
        return;
    for (size_t k = 0; k < t->count; ++k) codes[k] = t->entries[k].code;
    std::memcpy(names, lines.c_str(), lines.size() + 1);
    *count = static_cast<int32_t>(t->count);
}

}  // extern "C"
