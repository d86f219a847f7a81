/*
 * Checks a small vector of strings against std::vector at sizes on both sides of its template
 * argument, 2, through appending, copying, moving and clearing.
 */
#include "foundation/inline_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using Texts = InlineVector<std::string, 2>;

std::vector<std::string> asVector(const Texts& texts) {
    // The braces hold two iterators, not two strings, so the range constructor copies the elements
    // and an empty range gives an empty vector.
    return {texts.begin(), texts.end()};
}

TEST(InlineVectorTest, KeepsItsElementsInOrderBeforeAndAfterMovingToTheHeap) {
    // Texts too long for a string's own buffer, so that a lost move or a double free shows.
    const std::string a(40, 'a'), b(40, 'b'), c(40, 'c'), d(40, 'd');
    // Counts 0 to 2 stay within the 2 of Texts, 3 and 4 go past it.
    for (std::size_t count = 0; count <= 4; ++count) {
        const std::vector<std::string> all{a, b, c, d};
        const std::vector<std::string> expected(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
        Texts texts;
        for (const std::string& text : expected)
            texts.push_back(text);
        EXPECT_EQ(asVector(texts), expected) << count;
        EXPECT_EQ(texts.size(), count);

        Texts copy = texts;
        Texts moved = std::move(copy);
        EXPECT_EQ(asVector(moved), expected) << count;
        EXPECT_EQ(moved, texts) << count;

        // At count 2 this append adds the third element, so the moved-to vector itself passes 2.
        moved.emplace_back("e");
        EXPECT_EQ(moved.back(), "e");
        EXPECT_EQ(moved.size(), count + 1);
        // Would fail if the copy still shared its elements with texts.
        EXPECT_FALSE(moved == texts);
    }
}

TEST(InlineVectorTest, ClearingEmptiesItAndItFillsAgainFromTheStart) {
    // Three elements, one more than the 2 of Texts, so clearing starts from beyond it.
    Texts texts{"one", "two", "three"};
    texts.clear();
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(texts.begin(), texts.end());
    texts.push_back("four");
    EXPECT_EQ(asVector(texts), (std::vector<std::string>{"four"}));
    EXPECT_EQ(texts, (Texts{"four"}));
}

}  // namespace
}  // namespace quorvane
