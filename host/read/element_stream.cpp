/*
 * Chains several inputs into one stream of element sets with at most one of them open at a time.
 * next() opens the current input when no reader exists, passes on what the reader yields, and
 * moves to the next input when the reader ends. A failure closes the input and skips the rest, so
 * later calls report the end.
 */
#include "read/element_stream.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

ElementStream::ElementStream(std::vector<std::string> inputs, bool recognise, InputFormat format)
    : inputs_(std::move(inputs)), recognise_(recognise), format_(format)
{
}

ElementStream::~ElementStream() { close(); }

ElementStream::Item ElementStream::next(ElementSet& set, std::string& message)
{
    for (;;) {
        try {
            if (!reader_) {
                if (input_ == inputs_.size()) return Item::end;
                if (!open(inputs_[input_], message)) return failed();
            }
            const ElementReader::Result r = reader_->next(set, message);
            if (r == ElementReader::Result::set) return Item::set;
            if (r == ElementReader::Result::rejected) return Item::rejected;
        } catch (const InputError& e) {
            message = e.message(name_);
            return failed();
        } catch (const std::bad_alloc&) {
            message = name_ + ": out of memory while reading it";
            return failed();
        }
        // Reached when the reader has no more records; the loop then opens the next input, so an
        // empty file yields nothing.
        close();
        ++input_;
    }
}

bool ElementStream::open(const std::string& input, std::string& message)
{
    const bool from_stdin = input == "-";
    name_ = from_stdin ? std::string("<stdin>") : input;
    file_ = from_stdin ? stdin : std::fopen(input.c_str(), "rb");
    if (file_ == nullptr) {
        message = input + ": " + std::strerror(errno);
        return false;
    }
    // Set after the open succeeded, so that close() does not fclose a null pointer or standard
    // input.
    owns_file_ = !from_stdin;
    bytes_ = std::make_unique<InputSource>(file_);
    const InputFormat format = recognise_ ? bytes_->detect() : format_;
    std::string error;
    reader_ = make_element_reader(*bytes_, name_, format, error);
    if (!reader_) {
        message = error;
        return false;
    }
    return true;
}

void ElementStream::close()
{
    // The reader was built on *bytes_, and bytes_ reads file_, so they go in the reverse order of
    // their making.
    reader_.reset();
    bytes_.reset();
    if (owns_file_) std::fclose(file_);
    file_ = nullptr;
    owns_file_ = false;
}

ElementStream::Item ElementStream::failed()
{
    close();
    input_ = inputs_.size();
    return Item::failed;
}
