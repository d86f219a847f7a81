#include "presentation/action_category.h"

namespace quorvane {

Argb actionCategoryColorAt(std::size_t position) {
    static constexpr std::array<Argb, 12> kByPosition{
        0xFF9E9E9E,  // 0: grey
        0xFF4CAF50,  // summon: green
        0xFF2196F3,  // movement: blue
        0xFFFF9800,  // attack: orange
        0xFFF44336,  // 4: red
        0xFFB71C1C,  // death: dark red
        0xFF9C27B0,  // spell: purple
        0xFFFFC107,  // effect: amber
        0xFF009688,  // card: teal
        0xFF00BCD4,  // flow: cyan
        0xFF3F51B5,  // socket: indigo
        0xFFFFEB3B,  // victory: yellow
    };
    return position < kByPosition.size() ? kByPosition[position] : 0xFF9E9E9E;
}

}  // namespace quorvane
