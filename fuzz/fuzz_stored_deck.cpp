// A saved deck read back from the local store. The input is the row's deck_contents text, then, after the
// first newline, its socket_slots text (null without a newline); the other columns hold ordinary values.
#include "content/database_helper.h"
#include "fuzz_support.h"  // first: the store's header needs the whole JSON header before it

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const std::string_view input = fuzz::textOf(data, size);
    const std::size_t newline = input.find('\n');
    DbRow row = Json::object();
    row["deck_id"] = 1;
    row["deck_name"] = "Deck";
    row["king_card_id"] = "king";
    row["castle_card_id"] = nullptr;
    row["relic_card_ids"] = nullptr;
    row["deck_contents"] = std::string(input.substr(0, newline));
    row["socket_slots"] =
        newline == std::string_view::npos ? Json(nullptr) : Json(std::string(input.substr(newline + 1)));
    row["total_cards"] = 60;
    row["is_valid"] = 1;
    row["created_at"] = "2025-03-01T18:04:05.123456";
    row["updated_at"] = "2025-03-01T18:04:05.123456";
    fuzz::refusingJsonFormatErrors([&] { StoredDeck::fromRow(row); });
    return 0;
}
