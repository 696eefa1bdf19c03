// Readers of orbit mean-element messages: the JSON, CSV, XML and keyword =
// value (KVN) forms of the same records of keywords (OBJECT_NAME,
// NORAD_CAT_ID, EPOCH, MEAN_MOTION, ...). Each form is taken apart into
// records of keyword and value text; one routine checks and converts every
// record, so that the forms differ only in how they are read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "element_reader.h"
#include "input_source.h"

struct OmmField {
    enum class Kind { text, number, null_value, boolean, structure };
    std::string key;    // upper case
    std::string value;  // as written, for text and numbers
    Kind kind = Kind::text;
    long line = 0;      // 0 when the form does not tell
};

struct OmmRecord {
    long index = 0;          // 1-based; 0 for a fault of the whole document
    long line = 0;           // where the record starts, 0 when not known
    std::vector<OmmField> fields;
    std::string problem;     // set by the reader when the record is unusable as read
    long problem_line = 0;
};

// Checks one record and converts it. Returns an empty string on success,
// else "<KEYWORD>: <what was wrong>" and the line it concerns (0 when not
// known) in `line`.
std::string omm_to_element_set(const OmmRecord& record, ElementSet& set, long& line);

// Most records of one JSON document, which is held whole: 4 million, forty
// times a catalogue of 100 000 sets, so that a document of empty records
// within k_max_input_bytes ("[{},{},...]") cannot take memory without end.
constexpr std::size_t k_max_document_records = 4000000;

// Whether omm_to_element_set reads the keyword `key` (upper case): the
// document forms keep only these fields of a record, so that the memory of
// a document grows with its records, not with the keywords it adds.
bool omm_keyword_is_read(const std::string& key);

// Parses an EPOCH value: YYYY-MM-DDThh:mm:ss[.f...] or YYYY-DDDThh:mm:ss[.f...],
// an optional Z, or a date alone. Gives whole days since 1950 January 1 and
// the decimal digits of the fraction of the day, exact as far as they go.
bool parse_omm_epoch(const std::string& text, std::int64_t& day, std::string& fraction_digits);

// Base of the four readers: turns records into element sets or messages.
class OmmReader : public ElementReader {
public:
    explicit OmmReader(std::string source) : source_(std::move(source)) {}
    Result next(ElementSet& set, std::string& message) override;

protected:
    // The next record; false at the end of the input.
    virtual bool next_record(OmmRecord& record) = 0;

private:
    std::string source_;
    OmmRecord record_;
};

std::unique_ptr<ElementReader> make_csv_reader(InputSource& in, const std::string& source);
std::unique_ptr<ElementReader> make_kvn_reader(InputSource& in, const std::string& source);

// These two read the whole input first (InputSource::read_all, which
// throws InputError for an input that cannot be read). They return null,
// with the reason in `error`, when this build has no parser for the form.
std::unique_ptr<ElementReader> make_json_reader(InputSource& in, const std::string& source,
                                                std::string& error);
std::unique_ptr<ElementReader> make_xml_reader(InputSource& in, const std::string& source,
                                               std::string& error);
// Whether this build has the parser of each form (false: the maker above
// always refuses).
bool json_reader_built();
bool xml_reader_built();

// Text of a value for a one-line message: quoted, control bytes escaped,
// long values cut.
std::string omm_quoted(const std::string& value);
