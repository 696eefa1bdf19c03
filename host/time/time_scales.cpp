#include "time/time_scales.h"

#include <mutex>

#include <erfa.h>

namespace {

// ERFA installs its built-in leap-second table at the first call of
// eraDat; that first call is made once, so that threads calling at once
// never write the table together.
std::once_flag g_table_installed;

}  // namespace

double tai_minus_utc(const UtcInstant& t)
{
    std::call_once(g_table_installed, [] {
        double unused = 0.0;
        eraDat(2000, 1, 1, 0.0, &unused);
    });
    const CivilDate date = civil_from_days(t.day);
    double delta = 0.0;
    // Status 1 ("dubious year": before 1960, or years past the table's
    // release) still gives the table's value; below 0 the date is out of
    // ERFA's calendar and the offset stays 0.
    if (eraDat(static_cast<int>(date.year), date.month, date.day, t.second / 86400.0, &delta) < 0)
        return 0.0;
    return delta;
}

double tt_minus_utc(const UtcInstant& t) { return tai_minus_utc(t) + k_tt_minus_tai; }

JulianDate julian_date(const UtcInstant& t, double offset)
{
    JulianDate jd;
    jd.whole = k_jd_1950 + static_cast<double>(t.day);
    jd.part = (t.second + offset) / 86400.0;
    return jd;
}
