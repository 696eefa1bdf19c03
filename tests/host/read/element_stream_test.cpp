// Several inputs read as one stream: every set and rejected record in input
// order across files of different forms, an input that cannot be opened
// or read ending the stream with a message naming it, and no option of a
// command in any message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "read/element_stream.h"

namespace {

const std::string k_set =
    "ORV-LEO 1\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n";

std::string file_of(const std::string& name, const std::string& content)
{
    const std::string path = std::string(ORV_TLE_TEST_TMP) + "/element_stream." + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Every item of the stream in turn: "set <catalog>", "rejected <message>",
// "failed <message>".
std::vector<std::string> items_of(ElementStream& stream)
{
    std::vector<std::string> items;
    ElementSet set;
    std::string message;
    for (;;) {
        const ElementStream::Item item = stream.next(set, message);
        if (item == ElementStream::Item::end) return items;
        if (item == ElementStream::Item::set) items.push_back("set " + std::to_string(set.catalog_number));
        if (item == ElementStream::Item::rejected) items.push_back("rejected " + message);
        if (item == ElementStream::Item::failed) items.push_back("failed " + message);
    }
}

TEST(ElementStream, SetsAndRejectedRecordsOfEveryInputInOrder)
{
    const std::string first = file_of("first.tle", k_set + "ORV-BAD\n1 nothing\n");
    const std::string kvn = file_of(
        "second.kvn",
        "CCSDS_OMM_VERS = 2.0\nOBJECT_NAME = ORV-KVN\nNORAD_CAT_ID = 90007\n"
        "EPOCH = 2026-12-21T06:00:00\nMEAN_MOTION = 15.72125391\nECCENTRICITY = 0.0006703\n"
        "INCLINATION = 51.6416\nRA_OF_ASC_NODE = 247.4627\nARG_OF_PERICENTER = 130.5360\n"
        "MEAN_ANOMALY = 325.0288\nBSTAR = 0.0001027\n");
    ElementStream stream({first, kvn, first}, true, InputFormat::tle);
    const std::vector<std::string> items = items_of(stream);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], "set 90001");
    const std::string rejected = "rejected " + first + ":6: line 2: missing at the end of the input";
    EXPECT_EQ(items[1], rejected);
    EXPECT_EQ(items[2], "set 90007") << items[2];
    EXPECT_EQ(items[3], "set 90001");
    EXPECT_EQ(items[4], rejected);
}

TEST(ElementStream, AnInputThatCannotBeOpenedEndsTheStream)
{
    const std::string good = file_of("good.tle", k_set);
    const std::string missing = std::string(ORV_TLE_TEST_TMP) + "/element_stream.missing";
    ElementStream stream({good, missing, good}, true, InputFormat::tle);
    const std::vector<std::string> items = items_of(stream);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], "set 90001");
    EXPECT_EQ(items[1], "failed " + missing + ": No such file or directory");
    // A directory cannot be read: its message names it and its bound or
    // reason, and no option.
    ElementStream folder({std::string(ORV_TLE_TEST_TMP)}, true, InputFormat::tle);
    const std::vector<std::string> failed = items_of(folder);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].rfind("failed " + std::string(ORV_TLE_TEST_TMP), 0), 0u) << failed[0];
    EXPECT_EQ(failed[0].find("--"), std::string::npos) << failed[0];
    EXPECT_EQ(failed[0].find("orv-tle"), std::string::npos) << failed[0];
}

TEST(ElementStream, AGivenFormIsNotRecognised)
{
    // Two-line sets read as KVN: rejected, as the form given says.
    const std::string tle = file_of("as_kvn.tle", k_set);
    ElementStream stream({tle}, false, InputFormat::kvn);
    const std::vector<std::string> items = items_of(stream);
    ASSERT_FALSE(items.empty());
    EXPECT_NE(items[0].rfind("set ", 0), 0u) << items[0];
}

}  // namespace
