// A card file of assets/cards, a card imported by the player, or the card_data text of a stored card.
#include "fuzz_support.h"
#include "model/card_model.h"

using namespace quorvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    fuzz::refusingJsonFormatErrors([&] {
        const Json document = json::parse(fuzz::textOf(data, size), "card");
        const CardModel card = CardModel::fromJson(document);
        // What the reader accepted is written back and must read again.
        CardModel::fromJson(card.toJson());
    });
    return 0;
}
