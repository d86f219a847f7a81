/*
 * Checks how the avatar records are read from JSON, written back and compared. The item, the
 * configuration and the loadout differ in how forgiving they are: an unknown slot or mode name
 * falls back to a default, while a missing required key or a value of the wrong type raises
 * JsonFormatError. Round trips through the written form must give an equal record.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/avatar_config.h"
#include "content/avatar_item.h"
#include "content/avatar_loadout.h"

namespace quorvane {
namespace {

Json parse(const char* text) {
    return Json::parse(text);
}

TEST(AvatarItem, ReadsDefaultsAndFallbacksAndWritesEveryKey) {
    const AvatarItem item = AvatarItem::fromJson(parse(R"({"id":"crown","name":"Crown","slot":"halo",
        "asset_path":"assets/avatar/items/crown.png","default_z_order":2.7,"offset_y":3,
        "hide_slots":["hat","horns"],"tags":["royal"]})"));
    EXPECT_EQ(item.slot, AvatarSlot::accessory1);  // unknown slot names fall back
    // The fraction is cut off rather than rounded: 2.7 gives 2.
    EXPECT_EQ(item.defaultZOrder, 2);
    EXPECT_EQ(item.offsetX, 0.0);
    EXPECT_EQ(item.offsetY, 3.0);
    EXPECT_FALSE(item.isAnimated);
    // The unknown "horns" is not dropped from the list; it becomes accessory1 like an unknown
    // slot.
    EXPECT_EQ(item.hideSlots, (std::vector<AvatarSlot>{AvatarSlot::hat, AvatarSlot::accessory1}));
    // Comparing the text pins the key order too, and shows that absent optional values are written
    // as null or their default.
    EXPECT_EQ(item.toJson().dump(),
              R"({"id":"crown","name":"Crown","slot":"accessory1","asset_path":"assets/avatar/items/crown.png",)"
              R"("default_z_order":2,"z_order_override":null,"offset_x":0.0,"offset_y":3.0,)"
              R"("hide_slots":["hat","accessory1"],"pixel_mask_path":null,"is_animated":false,)"
              R"("animation_asset_path":null,"thumbnail_path":null,"tags":["royal"]})");
    // The written form already holds the fallbacks, so reading it again changes nothing.
    EXPECT_EQ(AvatarItem::fromJson(item.toJson()), item);
}

TEST(AvatarItem, RejectsMissingKeysAndWrongTypesNamingTheKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"N","slot":"hat","asset_path":"p"})", "id"},
        {R"({"id":"i","name":"N","slot":"hat"})", "asset_path"},
        {R"({"id":"i","name":"N","slot":4,"asset_path":"p"})", "slot"},
        {R"({"id":"i","name":"N","slot":"hat","asset_path":"p","tags":["a",1]})", "tags[1]"},
        {R"({"id":"i","name":"N","slot":"hat","asset_path":"p","hide_slots":"hat"})", "hide_slots"},
    };
    for (const auto& [text, key] : cases) {
        try {
            AvatarItem::fromJson(parse(text));
            // Records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << text;
        } catch (const JsonFormatError& error) {
            // The error names the place down to the list element, counted from zero: the number 1
            // in ["a",1] is tags[1].
            EXPECT_EQ(error.key(), key) << text;
        }
    }
}

TEST(AvatarConfig, ReadsDefaultsFindsBodiesAndRequiresIntegerZOrders) {
    const AvatarConfig config = AvatarConfig::fromJson(parse(R"({"body_types":[{"body_type":"male",
        "asset_path":"assets/avatar/body/male.png","anchors":{"hat":{"slot":"hat","x":256,"y":12.5}}}],
        "default_slot_z_order":{"hat":12}})"));
    EXPECT_EQ(config.canvasWidth, 512);
    EXPECT_EQ(config.canvasHeight, 1024);
    EXPECT_EQ(config.portraitCropFraction, 0.4);
    ASSERT_NE(config.getBodyConfig(AvatarBodyType::female), nullptr);  // the first body stands in
    EXPECT_EQ(config.getBodyConfig(AvatarBodyType::female)->bodyType, AvatarBodyType::male);
    // Anchors are looked up by the slot's name as text, not by AvatarSlot.
    EXPECT_EQ(config.getBodyConfig(AvatarBodyType::male)->anchors.at("hat"), (AvatarAnchorPoint{"hat", 256, 12.5}));
    EXPECT_EQ(config.zOrderFor(AvatarSlot::hat), 12);
    EXPECT_EQ(config.zOrderFor(AvatarSlot::tail), 0);
    EXPECT_EQ(AvatarConfig::fromJson(config.toJson()), config);
    // With no bodies there is no first one to stand in, so callers must expect null.
    EXPECT_EQ(AvatarConfig{}.getBodyConfig(AvatarBodyType::male), nullptr);

    // A slot's layer must be a whole number here, whereas an item's default_z_order of 2.7 is
    // accepted and cut.
    EXPECT_THROW(AvatarConfig::fromJson(parse(R"({"body_types":[],"default_slot_z_order":{"hat":1.5}})")),
                 JsonFormatError);
    // body_types may be an empty list, but the key itself must be present.
    EXPECT_THROW(AvatarConfig::fromJson(parse(R"({"default_slot_z_order":{}})")), JsonFormatError);
    EXPECT_THROW(AvatarConfig::fromJson(parse(R"({"body_types":[{"body_type":"male","asset_path":"b",
        "anchors":{"hat":{"slot":"hat","x":1}}}],"default_slot_z_order":{}})")),
                 JsonFormatError);
}

TEST(AvatarLoadout, ReadsAbsentNullAndUnknownValuesAsTheEmptyLoadout) {
    const AvatarLoadout empty;
    EXPECT_EQ(empty.toJsonString(),
              R"({"body_type":"male","equipped":{},"display_mode":"portrait","custom_crop":null})");
    // Null counts as absent, and the unknown "zoomed" and "robot" fall back to portrait and male.
    for (const char* text : {"{}", R"({"body_type":null,"equipped":null,"display_mode":"zoomed","custom_crop":null})",
                             R"({"body_type":"robot"})"})
        EXPECT_EQ(AvatarLoadout::fromJsonString(text), empty) << text;

    const AvatarLoadout cropped = AvatarLoadout::fromJsonString(R"({"custom_crop":{"left":0.1}})");
    // A partial crop is filled edge by edge: left is given, while top 0.0, right 1.0 and bottom
    // 0.4 are defaults.
    EXPECT_EQ(cropped.customCrop, (AvatarCropRect{0.1, 0.0, 1.0, 0.4}));

    // Unlike null, a value of the wrong type is refused, and so is text that is no JSON object.
    for (const char* text :
         {"[]", "not json", R"({"equipped":{"hat":7}})", R"({"equipped":["hat"]})", R"({"custom_crop":[0.1]})"})
        EXPECT_THROW(AvatarLoadout::fromJsonString(text), JsonFormatError) << text;
}

TEST(AvatarLoadout, CopyOperationsLeaveTheOriginalAndRoundTripThroughText) {
    // The with... calls return a changed copy. base is used again below to show that later calls
    // left it alone.
    const AvatarLoadout base = AvatarLoadout{}.withEquipped(AvatarSlot::hair, "hair_short");
    const AvatarLoadout replaced =
        base.withEquipped(AvatarSlot::hair, "hair_long").withEquipped(AvatarSlot::top, "shirt");
    EXPECT_EQ(base.getEquippedItemId(AvatarSlot::hair), "hair_short");
    EXPECT_EQ(replaced.getEquippedItemId(AvatarSlot::hair), "hair_long");
    // hair_long took the place of hair_short, so two slots are filled, not three.
    EXPECT_EQ(replaced.equipped.size(), 2u);
    // Emptying a slot that holds nothing gives an equal loadout.
    EXPECT_EQ(base.withUnequipped(AvatarSlot::hat), base);
    EXPECT_FALSE(base.withUnequipped(AvatarSlot::hair).hasEquippedItems());
    EXPECT_TRUE(base.hasEquippedItems());

    AvatarLoadout full = replaced.withBodyType(AvatarBodyType::female).withDisplayMode(AvatarDisplayMode::customCrop);
    // The crop is a plain field, set apart from the display mode that names it.
    full.customCrop = AvatarCropRect{0.25, 0.1, 0.75, 0.5};
    EXPECT_EQ(full.equipped, replaced.equipped);
    const std::string text = full.toJsonString();
    EXPECT_EQ(text, R"({"body_type":"female","equipped":{"hair":"hair_long","top":"shirt"},)"
                    R"("display_mode":"customCrop","custom_crop":{"left":0.25,"top":0.1,"right":0.75,"bottom":0.5}})");
    EXPECT_EQ(AvatarLoadout::fromJsonString(text), full);
}

}  // namespace
}  // namespace quorvane
