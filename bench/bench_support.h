#pragma once

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/asset_bundle.h"
#include "foundation/json.h"
#include "model/card_model.h"

namespace quorvane::bench {

// The benchmarks drive coroutines and timers: they need an application object, made once per process.
inline void ensureCoreApplication() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

// The packaged cards (every card file that reads), read once per process.
inline const std::vector<std::shared_ptr<const CardModel>>& packagedCardPool() {
    static const std::vector<std::shared_ptr<const CardModel>> pool = [] {
        std::vector<std::shared_ptr<const CardModel>> cards;
        const AssetBundle& bundle = AssetBundle::instance();
        for (const char* folder : {"major_arcana", "minor_arcana", "tokens"}) {
            for (const std::string& key : bundle.list(std::string("assets/cards/") + folder + "/")) {
                if (!key.ends_with(".json"))
                    continue;
                try {
                    cards.push_back(CardModel::sharedFromJson(json::parse(bundle.readText(key), key)));
                } catch (const std::exception&) {
                }
            }
        }
        return cards;
    }();
    return pool;
}

// The packaged card of an id; a benchmark cannot run without the cards it names.
inline std::shared_ptr<const CardModel> packagedCard(const std::string& id) {
    for (const auto& card : packagedCardPool())
        if (card->id == id)
            return card;
    std::fprintf(stderr, "no packaged card %s\n", id.c_str());
    std::abort();
}

// A deck of 30 plain spells named <prefix>0 ... <prefix>29.
inline std::vector<std::shared_ptr<const CardModel>> spellDeck(const std::string& prefix) {
    std::vector<std::shared_ptr<const CardModel>> deck;
    for (int i = 0; i < 30; ++i) {
        auto card = std::make_shared<CardModel>();
        card->id = prefix + std::to_string(i);
        card->name = card->id;
        card->type = "spell";
        deck.push_back(card);
    }
    return deck;
}

}  // namespace quorvane::bench
