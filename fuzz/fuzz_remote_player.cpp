// The peer's game actions, one message per line, applied to a small match by the remote player. Whatever
// the peer sends, the remote player refuses or applies it through the match's rules: no crash, no error
// escaping, and every seat keeps a consistent board.
#include <QCoreApplication>

#include "controller/remote_player_controller.h"
#include "foundation/random.h"
#include "foundation/virtual_clock.h"
#include "fuzz_support.h"
#include "match/game_manager.h"
#include "model/card_model.h"
#include "net/game_message.h"

using namespace quorvane;

namespace {

// A card file with the keys every card has filled in.
std::shared_ptr<const CardModel> fuzzCard(const char* text) {
    Json card = Json::parse(text);
    for (const auto& [key, value] : {std::pair<const char*, Json>{"karma", "neutral"},
                                     {"rarity", "common"},
                                     {"effects", Json::array()},
                                     {"description", ""},
                                     {"card_number", "F00/001"}})
        if (!card.contains(key))
            card[key] = value;
    return std::make_shared<const CardModel>(CardModel::fromJson(card));
}

std::vector<std::shared_ptr<const CardModel>> fuzzDeck() {
    std::vector<std::shared_ptr<const CardModel>> deck;
    for (int i = 0; i < 4; ++i) {
        deck.push_back(fuzzCard(R"({"id":"fz_scout","name":"Scout","type":"unit","cost":1,
            "stats":{"slashAtk":2,"hp":6,"speed":3,"move":2,"visionRange":3,"attackRange":1}})"));
        deck.push_back(fuzzCard(R"({"id":"fz_bolt","name":"Bolt","type":"spell","cost":1,
            "effects":[{"trigger":"on_play","effect":"damage","target":"target_enemy","value":2}]})"));
    }
    return deck;
}

std::shared_ptr<const CardModel> fuzzChampion(const char* id) {
    return fuzzCard((std::string(R"({"id":")") + id + R"(","name":"Champion","type":"unit","cost":0,
        "stats":{"slashAtk":3,"hp":20,"speed":3,"move":2,"visionRange":4,"attackRange":1,"isHeroUnit":true}})")
                        .c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    static int argc = 1;
    static char name[] = "fuzz_remote_player";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);

    VirtualClock clock(1767225600000000LL, false);
    auto context = std::make_shared<MatchContext>(clock, std::make_shared<Random>(5));
    {
        GameManager game(context);
        game.setRandomSeed(5);
        game.initializeGame(fuzzChampion("fz_champion_a"), fuzzDeck(), "A", fuzzChampion("fz_champion_b"), fuzzDeck(),
                            "B", {.debugMode = true, .player1IsAI = true, .player2IsAI = true});
        game.apply(game_action::EndMulligan{});
        game.arrangeState().phase = GamePhase::mainPhase;
        game.arrangeState().currentPlayer = Player::player2;
        game.arrangeState().player2.flow = 10;

        RemotePlayerController remote(game, Player::player2, [](const GameMessage&) {});
        std::string_view text = fuzz::textOf(data, size);
        while (!text.empty()) {
            const std::size_t end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            fuzz::refusingJsonFormatErrors([&] {
                const GameMessage message = GameMessage::decode(line);
                if (const auto* action = message.getIf<GameActionMessage>())
                    remote.handleGameAction(*action);
            });
            // Chained card plays go on in virtual time.
            clock.advance(4000);
            QCoreApplication::processEvents();
        }
        // Every unit the board knows by id stands where the cell index says.
        for (const auto& [id, unit] : game.state().unitsById) {
            const auto found = game.state().unitsByPosition.find(unit->position);
            if (found == game.state().unitsByPosition.end() || found->second != unit)
                __builtin_trap();
        }
        remote.dispose();
    }
    QCoreApplication::processEvents();
    return 0;
}
