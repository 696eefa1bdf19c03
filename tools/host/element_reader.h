// The readers of the host library: one per input form, each handing on
// element sets in the library's units, or rejected records with a one-line
// message.
#pragma once

#include <memory>
#include <string>

#include "element_set.h"
#include "input_source.h"

class ElementReader {
public:
    enum class Result { set, rejected, end };

    virtual ~ElementReader() = default;

    // The next element set, or a rejected record (then `message` tells the
    // file, the record and what was wrong), or the end of the input. Throws
    // InputError when the input cannot be read on (input_source.h).
    virtual Result next(ElementSet& set, std::string& message) = 0;
};

// The reader of `format` over `in` (which must outlive it); `source` names
// the input in messages. Null, with the reason in `error`, when this build
// has no parser for the form; throws InputError when the input cannot be
// read.
std::unique_ptr<ElementReader> make_element_reader(InputSource& in, const std::string& source,
                                                   InputFormat format, std::string& error);
