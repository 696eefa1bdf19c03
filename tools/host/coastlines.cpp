/*
 * Wraps the arrays generated at build time in a single static record, returned by reference.
 */
#include "coastlines.h"

namespace {
#include "coastline_data.inc"
}  // namespace

const Coastlines& coastlines()
{
    static const Coastlines shores{k_coastline_line_count, k_coastline_lengths,
                                   k_coastline_points, k_coastline_source};
    return shores;
}
