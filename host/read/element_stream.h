// The element sets of several inputs read as one stream: each file in
// turn ("-" for standard input), in the form given or the one recognised
// from its content, every set and every rejected record in input order.
// An input that cannot be opened or read on ends the stream.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "read/element_reader.h"
#include "read/element_set.h"
#include "read/input_source.h"

class ElementStream {
public:
    enum class Item { set, rejected, failed, end };

    // `inputs` read in turn; each in `format`, or in the form its content
    // shows when `recognise`.
    ElementStream(std::vector<std::string> inputs, bool recognise, InputFormat format);
    ~ElementStream();
    ElementStream(const ElementStream&) = delete;
    ElementStream& operator=(const ElementStream&) = delete;

    // The next set; or a rejected record (then `message` is its line,
    // "<file>:<line>: <field>: <what was wrong>"); or an input that cannot
    // be opened or read on (then `message` says why, naming the input, and
    // the stream is over); or the end.
    Item next(ElementSet& set, std::string& message);

private:
    bool open(const std::string& input, std::string& message);
    void close();
    // Ends the stream after a failure.
    Item failed();

    const std::vector<std::string> inputs_;
    const bool recognise_;
    const InputFormat format_;
    std::size_t input_ = 0;
    std::string name_;  // of the input being read, for messages
    std::FILE* file_ = nullptr;
    bool owns_file_ = false;
    std::unique_ptr<InputSource> bytes_;
    std::unique_ptr<ElementReader> reader_;
};
