#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace quorvane::testing {

// A deck rich in tributes, one id per copy: three Demon Overlords (each sacrifices two units), three Shrine
// Keepers (which give Flow when sacrificed) and cheap units that fill a deployment zone fast.
inline std::vector<std::string> tributeRichDeckIds() {
    std::vector<std::string> deck;
    for (const char* id : {"unit_black_036", "unit_white_029", "unit_black_001", "unit_black_002", "unit_black_005",
                           "unit_black_021", "unit_black_023", "unit_black_026", "unit_black_027", "unit_white_001",
                           "unit_white_007", "unit_white_024", "unit_white_028", "unit_white_031", "unit_black_004",
                           "unit_black_017", "unit_black_024", "unit_black_029", "unit_white_003", "unit_white_004"})
        deck.insert(deck.end(), 3, id);
    return deck;
}

// Seeds 1 to `count`, or to `QUORVANE_TRIBUTE_SEEDS` when it is set (300 by hand).
inline std::vector<std::uint32_t> tributeSeeds(std::uint32_t count) {
    if (const char* wanted = std::getenv("QUORVANE_TRIBUTE_SEEDS"))
        count = static_cast<std::uint32_t>(std::strtoul(wanted, nullptr, 10));
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t seed = 1; seed <= count; ++seed)
        seeds.push_back(seed);
    return seeds;
}

}  // namespace quorvane::testing
