/*
 * Checks the enum name helpers on a small enum whose EnumTraits pairs each value with its text,
 * including that a lookup by name respects case.
 */
#include "foundation/enum_names.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

enum class Colour { red, deepBlue };
}  // namespace

// A specialization has to stand in a namespace enclosing its template, so the unnamed namespace is
// closed before it and opened again after it.
template <>
struct EnumTraits<Colour> {
    static constexpr std::string_view typeName = "Colour";
    static constexpr std::array values{std::pair{Colour::red, std::string_view("red")},
                                       std::pair{Colour::deepBlue, std::string_view("deepBlue")}};
};

namespace {
TEST(EnumNames, NamesDisplayFormsAndLookups) {
    EXPECT_EQ(enumName(Colour::deepBlue), "deepBlue");
    EXPECT_EQ(displayForm(Colour::deepBlue), "Colour.deepBlue");
    EXPECT_EQ(enumFromName<Colour>("red"), Colour::red);
    EXPECT_FALSE(enumFromName<Colour>("Red").has_value());
    EXPECT_EQ(enumIndex(Colour::deepBlue), 1u);
    EXPECT_EQ(allEnumValues<Colour>()[1], Colour::deepBlue);
}
}  // namespace
}  // namespace quorvane
