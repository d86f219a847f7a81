/*
 * Turns snake_case script names into the camelCase spelling used by the enum name tables, cutting
 * the text at each underscore.
 */
#include "story/story_enums.h"

namespace quorvane {

std::string snakeToCamel(std::string_view text) {
    std::string camel;
    camel.reserve(text.size());
    bool first = true;
    while (true) {
        std::size_t cut = text.find('_');
        std::string_view piece = text.substr(0, cut);
        if (first) {
            camel += piece;
            first = false;
        } else if (!piece.empty()) {
            char head = piece.front();
            // Only ASCII a to z is raised; other characters pass unchanged, so "phase_2" gives
            // "phase2".
            if (head >= 'a' && head <= 'z')
                head = static_cast<char>(head - 'a' + 'A');
            camel += head;
            camel += piece.substr(1);
        }
        if (cut == std::string_view::npos)
            break;
        text.remove_prefix(cut + 1);
    }
    return camel;
}

}  // namespace quorvane
