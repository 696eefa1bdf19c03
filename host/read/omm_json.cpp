// The JSON form: an array of objects, one record each, or one object.
// Parsed with nlohmann/json through its event interface, so that nothing
// but the records' keywords and value texts is kept.
#include "read/omm_reader.h"

#include <new>
#include <utility>

#include "read/text.h"

#if defined(ORV_TLE_WITH_JSON)
#include <nlohmann/json.hpp>
#endif

#if defined(ORV_TLE_WITH_JSON)
namespace {

using Json = nlohmann::json;


// Receives the parser's events and turns them into records, tracking its place by nesting depth
// alone. Scalars go through value(), containers through open() and close(). The handlers return
// true to go on parsing, even after a wrong value; parse_error returns false to stop.
class RecordCollector : public nlohmann::json_sax<Json> {
public:
    std::vector<OmmRecord> records;
    // What is wrong with the document as a whole. Records completed before the problem are kept
    // beside it.
    std::string document_problem;

    bool null() override { return value(OmmField::Kind::null_value, "null"); }
    bool boolean(bool b) override { return value(OmmField::Kind::boolean, b ? "true" : "false"); }
    bool number_integer(number_integer_t v) override
    {
        return value(OmmField::Kind::number, std::to_string(v));
    }
    bool number_unsigned(number_unsigned_t v) override
    {
        return value(OmmField::Kind::number, std::to_string(v));
    }
    // Takes the number as written rather than the parsed double, so that it is converted later by
    // the same routine as the CSV and KVN values.
    bool number_float(number_float_t, const string_t& text) override
    {
        return value(OmmField::Kind::number, text);
    }
    bool string(string_t& s) override { return value(OmmField::Kind::text, s); }
    bool binary(binary_t&) override { return value(OmmField::Kind::structure, "binary value"); }

    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override
    {
        // Keys inside nested values are ignored, so key_ stays the record's own keyword until its
        // next one.
        if (in_record_ && depth_ == record_depth_) key_ = upper(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
        std::string what = e.what();
        // Drops the bracketed tag and the blank after it, leaving the text from "parse error" on.
        const std::size_t bracket = what.find("] ");
        if (what.compare(0, 1, "[") == 0 && bracket != std::string::npos) what.erase(0, bracket + 2);
        std::string clean;
        for (char c : what) {
            const unsigned char u = static_cast<unsigned char>(c);
            // Control characters, which may be quoted from the input, become '?' so that the
            // message stays on one line.
            clean += u < 0x20 || u == 0x7f ? '?' : c;
        }
        if (clean.size() > 200) clean = clean.substr(0, 200) + "...";
        document_problem = "JSON: " + clean;
        return false;
    }

private:
    // A value where a record is expected, or inside a record.
    bool value(OmmField::Kind kind, const std::string& text)
    {
        if (in_record_) {
            // Values deeper than the record are dropped: for "EPOCH": [1, 2], open() has already
            // stored one structure field, and 1 and 2 add nothing. A repeated key is stored twice,
            // for the conversion to refuse.
            if (depth_ == record_depth_ && omm_keyword_is_read(key_)) {
                OmmField f;
                f.key = key_;
                f.value = text;
                f.kind = kind;
                current_.fields.push_back(std::move(f));
            }
        } else if (depth_ == 1 && top_array_) {
            // In [7, {...}] the 7 becomes rejected record 1 and the object record 2, so the
            // numbers match the places in the array.
            not_an_object();
        } else if (depth_ == 0) {
            // The whole document is a single scalar.
            document_problem = "JSON: expected an array of objects or one object";
        }
        return true;
    }

    bool open(bool object)
    {
        // Counted before the tests, so the outermost container is at depth 1 and the elements of a
        // top array open at depth 2.
        ++depth_;
        if (in_record_) {
            if (depth_ == record_depth_ + 1 && omm_keyword_is_read(key_)) {
                OmmField f;
                f.key = key_;
                f.value = object ? "object" : "array";
                f.kind = OmmField::Kind::structure;
                current_.fields.push_back(std::move(f));
            }
        } else if (depth_ == 1) {
            if (object) begin_record();
            else top_array_ = true;
        } else if (depth_ == 2 && top_array_) {
            // An array inside the top array makes one rejected record; its contents lie deeper and
            // outside a record, and are passed over.
            if (object) begin_record();
            else not_an_object();
        }
        return true;
    }

    bool close()
    {
        // Tested before the depth is lowered, because record_depth_ is the depth with the record
        // open. A record is stored only here, so an object cut short by a syntax error is dropped.
        if (in_record_ && depth_ == record_depth_) {
            in_record_ = false;
            records.push_back(std::move(current_));
        }
        --depth_;
        return true;
    }

    // Throws InputError past k_max_document_records.
    void count_record()
    {
        // Called before a record is added, so exactly k_max_document_records are accepted. The
        // exception leaves the parser and fails the whole input.
        if (records.size() >= k_max_document_records)
            throw InputError("more than " + std::to_string(k_max_document_records) +
                             " records in one document");
    }

    void begin_record()
    {
        count_record();
        in_record_ = true;
        record_depth_ = depth_;
        // The previous record was moved from, so a fresh one is needed. Indices start at 1.
        current_ = OmmRecord();
        current_.index = ++index_;
        key_.clear();
    }

    void not_an_object()
    {
        count_record();
        OmmRecord r;
        r.index = ++index_;
        r.problem = "not an object of keywords";
        records.push_back(std::move(r));
    }

    long depth_ = 0;
    long record_depth_ = 0;
    bool top_array_ = false;
    bool in_record_ = false;
    long index_ = 0;
    std::string key_;
    OmmRecord current_;
};

// Hands out the collected records one by one, then the problem of the document, if there is one,
// as a last rejected record.
class JsonReader : public OmmReader {
public:
    JsonReader(const std::string& source, RecordCollector&& parsed)
        : OmmReader(source), records_(std::move(parsed.records)),
          document_problem_(std::move(parsed.document_problem))
    {
    }

protected:
    bool next_record(OmmRecord& record) override
    {
        if (next_ < records_.size()) {
            record = std::move(records_[next_++]);
            return true;
        }
        // Given once: the problem is cleared after it is moved out, and the next call reports the
        // end. No index is set, because it belongs to no single record.
        if (document_problem_.empty()) return false;
        record.problem = std::move(document_problem_);
        document_problem_.clear();
        return true;
    }

private:
    std::vector<OmmRecord> records_;
    std::size_t next_ = 0;
    std::string document_problem_;
};

}  // namespace

std::unique_ptr<ElementReader> make_json_reader(InputSource& in, const std::string& source,
                                                std::string&)
{
    std::string text;
    // The whole document is read and parsed here, before the first call of next(), so a read error
    // or a passed bound is thrown from this function.
    in.read_all(text);
    RecordCollector collector;
    try {
        // The returned flag is not needed: a syntax error has left its text in document_problem.
        Json::sax_parse(text, &collector);
    } catch (const std::bad_alloc&) {
        throw;  // no memory is no fault of the document
    } catch (const InputError&) {
        throw;  // a bound of the input: the whole input fails
    } catch (const std::exception& e) {
        // Other exceptions count against the document, and the records completed before them are
        // still delivered.
        collector.document_problem = std::string("JSON: ") + e.what();
    }
    return std::unique_ptr<ElementReader>(new JsonReader(source, std::move(collector)));
}

bool json_reader_built() { return true; }

#else

std::unique_ptr<ElementReader> make_json_reader(InputSource&, const std::string& source,
                                                std::string& error)
{
    // The input is left unread; the null result carries this message to the caller.
    error = source + ": the host library was built without a JSON parser (nlohmann-json3-dev)";
    return nullptr;
}

bool json_reader_built() { return false; }

#endif
