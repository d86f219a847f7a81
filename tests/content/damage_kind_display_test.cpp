#include "content/damage_kind_display.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(DamageKindDisplay, TableRowsAndTheFallbackForOtherKinds) {
    struct Case {
        const char* kind;
        const char* name;
        const char* icon;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"slash", "Slash", "content_cut", 0xFFBDBDBD},
        {"void", "Void", "dark_mode", 0xFF512DA8},
        {"physical", "Physical", "sports_mma", 0xFF9E9E9E},
        {"holy", "Holy", "help_outline", 0xFFBDBDBD},
        {"Fire", "Fire", "help_outline", 0xFFBDBDBD},  // exact match only: the name comes from capitalising
        {"\u00e9clair", "\u00c9clair", "help_outline", 0xFFBDBDBD},
        {"", "", "help_outline", 0xFFBDBDBD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(getManifestDisplayName(c.kind), c.name);
        EXPECT_EQ(getManifestIcon(c.kind), c.icon);
        EXPECT_EQ(getManifestColor(c.kind), c.colour);
    }
}

}  // namespace
}  // namespace quorvane
