/*
 * Checks how a card face is laid out, which colours it takes and when its art is stamped as
 * temporary, all by computed values and without painting. Each test builds a card through
 * faceCard, which fills in a long name and a cost before the test's own change, then asks the
 * layout for a given rectangle and compares labels, boxes and texts.
 */
#include <gtest/gtest.h>

#include "model/card_art.h"
#include "model/card_model.h"
#include "support/unit_fixtures.h"
#include "ui/game/card_face_painter.h"
#include "ui/ui_test_fixture.h"

namespace quorvane::testing {
namespace {

// The caller's change runs last, so it can override the name and cost set here. The tests write
// through card.stats, so makeUnitCard has to have filled it.
std::shared_ptr<const CardModel> faceCard(const std::function<void(CardModel&)>& adjust) {
    return makeUnitCard({}, [&](CardModel& card) {
        card.name = "Lantern Acolyte of the Long Night";
        card.cost = 3;
        adjust(card);
    });
}

TEST(CardFace, FormCostLabelAndColoursFollowTheCard) {
    const auto plain = faceCard([](CardModel&) {});
    const CardFaceLayout tall = CardFaceLayout::of(QRectF(0, 0, 163, 219), *plain);
    EXPECT_FALSE(tall.compact);
    // 1.01875 is 163 / 160, the width of this box over 160.
    EXPECT_DOUBLE_EQ(tall.unit, 1.01875);
    EXPECT_TRUE(CardFaceLayout::of(QRectF(0, 0, 120, 170), *plain).compact);

    struct Rank {
        std::optional<std::string> rank;
        QString label;
    };
    // Queen, jack and king replace the cost with their letter. An ace or no rank falls back to the
    // number, here the 3 that faceCard sets.
    for (const Rank& r : {Rank{"queen", "Q"}, Rank{"jack", "J"}, Rank{"king", "K"}, Rank{"ace", "3"}, Rank{{}, "3"}}) {
        const auto card = faceCard([&](CardModel& c) { c.stats->heroRank = r.rank; });
        EXPECT_EQ(CardFaceLayout::of(QRectF(0, 0, 120, 142), *card).costLabel, r.label);
    }
    EXPECT_TRUE(tall.suitSymbol.isEmpty()) << "no suit on the card or its stats";
    // An unknown suit is not treated as a missing one: it shows "?" in grey, while a card without
    // a suit shows nothing.
    const auto odd = faceCard([](CardModel& c) { c.stats->suit = "stars"; });
    EXPECT_EQ(CardFaceLayout::of(QRectF(0, 0, 120, 142), *odd).suitSymbol, QStringLiteral("?"));
    EXPECT_EQ(cardSuitColor("stars"), 0xFF9E9E9Eu);
    EXPECT_EQ(cardSuitColor("spades"), 0xFF9575CDu);

    for (const auto& [karma, color] : std::vector<std::pair<std::string, quint32>>{
             {"white", 0xFFFFC107}, {"black", 0xFF673AB7}, {"neutral", 0xFF9E9E9E}, {"chaos", 0xFF2196F3}})
        EXPECT_EQ(cardFaceKarmaColor(karma), color) << karma;
}

// GoogleTest wants one fixture class per suite name, so the tests that need UiTest cannot share
// the name CardFace with the plain ones.
class CardFaceSizes : public UiTest {};

TEST_F(CardFaceSizes, TheHandSizesKeepBadgeAndNameInsideAndTheTypeLabelWhereItFits) {
    const auto card = faceCard([](CardModel& c) { c.stats->suit = "hearts"; });
    // The boxes start at (10, 20) rather than the origin, so a layout that forgot the box's offset
    // would fail: the badge must start at (15, 25).
    for (const QRectF box : {QRectF(10, 20, 120, 142), QRectF(10, 20, 40, 55)}) {
        const CardFaceLayout face = CardFaceLayout::of(box, *card);
        EXPECT_TRUE(face.compact);
        EXPECT_EQ(face.costBadge.topLeft(), box.topLeft() + QPointF(5, 5)) << box.width();
        EXPECT_TRUE(box.contains(face.costBadge)) << box.width();
        EXPECT_TRUE(box.contains(face.nameText)) << box.width();
        EXPECT_DOUBLE_EQ(face.nameBand.bottom(), box.bottom()) << box.width();
        EXPECT_GE(face.nameText.top(), face.costBadge.bottom() - 1) << "the name stays clear of the badge";
    }
    const CardFaceLayout large = CardFaceLayout::of(QRectF(10, 20, 120, 142), *card);
    // Stops the test here if the label is empty, since the edges compared next would mean nothing.
    ASSERT_FALSE(large.typeLabel.isEmpty());
    EXPECT_DOUBLE_EQ(large.typeLabel.left(), large.costBadge.right() + 4);
    // The box's right edge is 10 + 120 = 130, and the label keeps the same margin of 5 there as
    // the badge does on the left.
    EXPECT_DOUBLE_EQ(large.typeLabel.right(), 130 - 5) << "the rest of the row";
    EXPECT_TRUE(CardFaceLayout::of(QRectF(10, 20, 40, 55), *card).typeLabel.isEmpty()) << "no room for a letter";

    // A type of two words reads whole where it fits, else by its last word, not by a cut first one.
    const auto socket = faceCard([](CardModel& c) { c.type = "lumenar_socket"; });
    EXPECT_EQ(CardFaceLayout::of(QRectF(0, 0, 200, 240), *socket).typeText, QStringLiteral("LUMENAR SOCKET"));
    EXPECT_EQ(CardFaceLayout::of(QRectF(0, 0, 76, 92), *socket).typeText, QStringLiteral("SOCKET"));
}

// Only art that is really missing is stamped: marked as a placeholder, or a picture that cannot be had.
TEST(CardFace, TheTempStampMarksOnlyArtThatIsReallyMissing) {
    struct Row {
        const char* what;
        std::optional<CardArt> art;
        bool stamped;
    };
    // The picture must be reachable under this path when the test runs, or the first row would be
    // stamped as missing.
    const std::string packaged = "assets/card_art/tokens/token_zombie.png";
    // The first two rows differ only in the flag, so the flag alone brings the stamp even though
    // the picture exists. Without a record nothing counts as missing.
    const std::vector<Row> rows{
        {"a packaged picture", CardArt{packaged, false, {}, {}}, false},
        {"a packaged picture marked temporary", CardArt{packaged, true, {}, {}}, true},
        {"a picture that is not there", CardArt{"assets/card_art/none/missing.png", false, {}, {}}, true},
        {"no art record: the type's icon", std::nullopt, false},
    };
    for (const Row& row : rows) {
        const auto card = faceCard([&](CardModel& c) { c.art = row.art; });
        EXPECT_EQ(showsTempStamp(*card), row.stamped) << row.what;
    }
}

}  // namespace
}  // namespace quorvane::testing
