// Passes as rows of text, CSV or JSON, with the columns of
// k_pass_csv_header: catalog, name, rise, rise_az, culmination,
// culmination_el, set, set_az, begins, ends, illumination; and for the
// parts of passes seen, k_visible_csv_columns after them.
#pragma once

#include <string>

#include "frames/passes.h"
#include "frames/visible_passes.h"
#include "read/element_set.h"
#include "write/row_format.h"

// Columns of a part of a pass seen, after those of its pass.
constexpr const char* k_visible_csv_columns = "visible_start,visible_end,visible_el,visible_az";

// Times are YYYY-MM-DDThh:mm:ss.fffZ, angles degrees (azimuths in [0, 360)),
// written by write_shortest. A pass without a rise or a set leaves those
// two cells empty (null in JSON), as an empty name does; begins is rise,
// window or failure, ends set, window or failure (PassEdge); illumination
// sunlit, penumbra or umbra at the culmination. JSON: an array of
// one object per pass, one per line, keyed by the column names. No state
// is kept between calls.
class PassFormatter {
public:
    // `visible`: rows of the parts of passes seen.
    explicit PassFormatter(RowFormat format, bool visible = false)
        : format_(format), visible_(visible)
    {
    }

    // Appends the header line, or "[".
    void begin(std::string& out) const;

    // Appends the row of `pass` of `set`, `lit` at its culmination, and of
    // its `part` seen (rows of visible parts only); `first` tells whether
    // it is the first row of the output (JSON puts a comma before every
    // other row).
    void row(const ElementSet& set, const Pass& pass, Illumination lit, const VisiblePart* part,
             bool first, std::string& out) const;

    // Appends what follows the last row; `any_rows` tells whether rows were written.
    void end(bool any_rows, std::string& out) const;

private:
    RowFormat format_;
    bool visible_;
};
