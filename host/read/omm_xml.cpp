// The XML form: <omm> elements, alone or in an <ndm> wrapper. Parsed with
// pugixml; every leaf element below an <omm> is one keyword.
#include "read/omm_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "read/text.h"

#if defined(ORV_TLE_WITH_XML)
#include <pugixml.hpp>

namespace {


// Element name without a namespace prefix.
const char* local_name(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon != nullptr ? colon + 1 : name;
}

bool has_element_child(const pugi::xml_node& node)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return true;
    return false;
}

class XmlReader : public OmmReader {
public:
    XmlReader(const std::string& source, std::string&& text) : OmmReader(source), text_(std::move(text))
    {
        // Newline offsets are collected before the parse, because load_buffer_inplace rewrites the
        // buffer while pugixml reports offsets into the original text. They come out in ascending
        // order, which line_of needs for its binary search.
        for (std::size_t k = 0; k < text_.size(); ++k)
            if (text_[k] == '\n') newlines_.push_back(k);
        const pugi::xml_parse_result result =
            document_.load_buffer_inplace(&text_[0], text_.size(), pugi::parse_default);
        // A failed parse returns with omms_ still empty, so next_record gives out nothing but the
        // problem.
        if (!result) {
            document_problem_ = std::string("XML: ") + result.description();
            document_problem_line_ = line_of(result.offset);
            return;
        }
        for (pugi::xml_node root = document_.first_child(); root; root = root.next_sibling()) {
            if (root.type() != pugi::node_element) continue;
            if (std::strcmp(local_name(root), "omm") == 0) {
                omms_.push_back(root);
            } else if (std::strcmp(local_name(root), "ndm") == 0) {
                for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling())
                    if (c.type() == pugi::node_element && std::strcmp(local_name(c), "omm") == 0)
                        omms_.push_back(c);
            }
        }
        if (omms_.empty()) document_problem_ = "XML: no <omm> element, alone or in <ndm>";
    }

protected:
    bool next_record(OmmRecord& record) override
    {
        if (next_ < omms_.size()) {
            const pugi::xml_node omm = omms_[next_++];
            record.index = static_cast<long>(next_);
            record.line = line_of(omm.offset_debug());
            // Depth-first walk over the descendants, without recursion.
            pugi::xml_node node = omm.first_child();
            // An omm without children gives a null node, and its record then goes out with no
            // fields.
            while (node && node != omm) {
                if (node.type() == pugi::node_element) {
                    if (has_element_child(node)) {
                        node = node.first_child();
                        continue;
                    }
                    OmmField f;
                    // The key loses its prefix and is put in upper case before the lookup, so the
                    // case of an element name does not matter.
                    f.key = upper(local_name(node));
                    if (omm_keyword_is_read(f.key)) {
                        f.value = node.text().get();
                        f.line = line_of(node.offset_debug());
                        record.fields.push_back(std::move(f));
                    }
                }
                while (node != omm && !node.next_sibling()) node = node.parent();
                // The climb stops at an ancestor with a next sibling, or at the omm itself when
                // its subtree is done. Without this break the walk would run on into the sibling
                // after the omm.
                if (node == omm) break;
                node = node.next_sibling();
            }
            return true;
        }
        // The document's problem follows the omm records as one last record. A moved-from string
        // need not be empty, so it is cleared to make the next call return false.
        if (document_problem_.empty()) return false;
        record.problem = std::move(document_problem_);
        record.problem_line = document_problem_line_;
        document_problem_.clear();
        return true;
    }

private:
    long line_of(std::ptrdiff_t offset) const
    {
        // pugixml gives -1 when it has no offset for a node; 0 then stands for an unknown line.
        if (offset < 0) return 0;
        return 1 + static_cast<long>(std::lower_bound(newlines_.begin(), newlines_.end(),
                                                      static_cast<std::size_t>(offset)) -
                                     newlines_.begin());
    }

    std::string text_;  // parsed in place: lives as long as the document
    std::vector<std::size_t> newlines_;
    // Declared after text_, so it is destroyed first, while the buffer its strings point into
    // still exists.
    pugi::xml_document document_;
    std::vector<pugi::xml_node> omms_;
    std::size_t next_ = 0;
    std::string document_problem_;
    long document_problem_line_ = 0;
};

}  // namespace

// A parse problem does not show here: the reader is returned all the same and next_record reports
// it.
std::unique_ptr<ElementReader> make_xml_reader(InputSource& in, const std::string& source,
                                               std::string&)
{
    std::string text;
    in.read_all(text);
    return std::unique_ptr<ElementReader>(new XmlReader(source, std::move(text)));
}

bool xml_reader_built() { return true; }

#else

std::unique_ptr<ElementReader> make_xml_reader(InputSource&, const std::string& source,
                                               std::string& error)
{
    error = source + ": the host library was built without an XML parser (libpugixml-dev)";
    return nullptr;
}

bool xml_reader_built() { return false; }

#endif
