/*
 * Drains one reader into a list, keeping sets and rejection messages apart, and sums the outcome
 * up in a status.
 */
#include "read_element_sets.h"

#include <memory>

#include "element_reader.h"

ReadStatus read_element_sets(InputSource& in, const std::string& source, bool detect,
                             InputFormat format, bool strict, ElementSetList& list,
                             std::string& failure)
{
    try {
        const InputFormat form = detect ? in.detect() : format;
        std::unique_ptr<ElementReader> reader = make_element_reader(in, source, form, failure);
        if (!reader) return ReadStatus::failed;
        ElementSet set;
        std::string message;
        for (;;) {
            const ElementReader::Result r = reader->next(set, message);
            if (r == ElementReader::Result::end) break;
            if (r == ElementReader::Result::set) {
                list.sets.push_back(set);
                continue;
            }
            // The message is stored before the strict stop, so that the result below is
            // `rejected`, not `ok`.
            list.errors.push_back(message);
            if (strict) break;
        }
    } catch (const InputError& e) {
        failure = e.message(source);
        return ReadStatus::failed;
    }
    // Judged from the list itself: errors it held on entry count too, so pass an empty one.
    return list.errors.empty() ? ReadStatus::ok : ReadStatus::rejected;
}
