/*
 * Checks that LanAddress::parse splits typed text into host and port, trims blanks around it, uses
 * 41235 when the port is absent or unusable, and gives nothing for blank text.
 */
#include <gtest/gtest.h>

#include "ui/net/lan_address.h"

namespace quorvane::testing {
namespace {

TEST(LanAddress, TypedEntriesGiveTheHostAndPort) {
    struct Case {
        const char* entry;
        const char* url;
        const char* host;
    };
    // 70000 is above 65535, and 0 and abc are no usable ports, so all three fall back to 41235.
    // Text after a second colon is dropped.
    for (const Case& test : {
             Case{"10.0.0.7", "ws://10.0.0.7:41235", "10.0.0.7"},
             Case{"10.0.0.7:5000", "ws://10.0.0.7:5000", "10.0.0.7"},
             Case{"10.0.0.7:abc", "ws://10.0.0.7:41235", "10.0.0.7"},
             Case{"  10.0.0.7:5000 \t", "ws://10.0.0.7:5000", "10.0.0.7"},
             Case{"10.0.0.7:5000:9", "ws://10.0.0.7:5000", "10.0.0.7"},
             Case{"10.0.0.7:70000", "ws://10.0.0.7:41235", "10.0.0.7"},
             Case{"host.lan:0", "ws://host.lan:41235", "host.lan"},
         }) {
        const std::optional<LanAddress> address = LanAddress::parse(test.entry);
        ASSERT_TRUE(address) << test.entry;
        EXPECT_EQ(address->url(), test.url) << test.entry;
        EXPECT_EQ(address->host, test.host) << test.entry;
    }
    EXPECT_FALSE(LanAddress::parse(""));
    EXPECT_FALSE(LanAddress::parse("   "));
}

}  // namespace
}  // namespace quorvane::testing
