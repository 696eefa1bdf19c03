/*
 * Maps an input form to the reader that parses it, built on the caller's byte source. A null
 * result comes with its reason in `error`, as when the JSON reader was built without its parser.
 */
#include "read/element_reader.h"

#include "read/omm_reader.h"
#include "read/tle_reader.h"

std::unique_ptr<ElementReader> make_element_reader(InputSource& in, const std::string& source,
                                                   InputFormat format, std::string& error)
{
    switch (format) {
    case InputFormat::tle: return std::unique_ptr<ElementReader>(new TleReader(in, source));
    case InputFormat::csv: return make_csv_reader(in, source);
    case InputFormat::kvn: return make_kvn_reader(in, source);
    case InputFormat::json: return make_json_reader(in, source, error);
    case InputFormat::xml: return make_xml_reader(in, source, error);
    }
    // Reached when the value of `format` equals none of the cases.
    error = source + ": unknown input form";
    return nullptr;
}
