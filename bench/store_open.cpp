// Start-up cost of the local store: opening an up-to-date store and finding no new card (every start), and
// a full import of a card pool (first start, or a new card version).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <QCoreApplication>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "build_paths.h"
#include "content/card_loader_service.h"
#include "content/database_helper.h"
#include "foundation/asset_bundle.h"
#include "foundation/log.h"

namespace {
namespace fs = std::filesystem;
using quorvane::Json;

// Each benchmark builds its own BenchWorld on disk, then runs the store and the card loader
// against it. The world comes first because its constructor sets the settings path and the shared
// asset bundle. The pool size is both the number of card files written and the count a full import
// must report.
constexpr int kPoolSize = 200;

// A unit card of the size the designers write: stats, two effects, texts and art.
std::string cardText(int index) {
    // Only the id, name, number, karma and cost vary with the index: 7 gives bench_card_7, B7/200,
    // white (7 % 2 = 1) and cost 1 (7 % 6).
    const std::string number = std::to_string(index);
    std::string id = "bench_card_";
    id += number;
    std::string cardNumber = "B";
    cardNumber += number;
    cardNumber += "/200";
    Json card = {
        {"id", id},
        {"name", "Bench Card " + number},
        {"type", "unit"},
        {"karma", index % 2 ? "white" : "black"},
        {"cost", index % 6},
        {"rarity", "common"},
        {"stats",
         {{"atk", 2},
          {"def", 1},
          {"hp", 8},
          {"speed", 3},
          {"move", 2},
          {"visionRange", 3},
          {"attackRange", 1},
          {"basicAttackManifests", {"slash"}},
          {"suit", "hearts"}}},
        {"effects",
         {{{"trigger", "on_play"},
           {"effect", "deal_damage"},
           {"target", "enemy_unit"},
           {"value", 2},
           {"description", "Deal 2 damage to an enemy unit."}},
          {{"trigger", "on_death"}, {"effect", "draw_cards"}, {"value", 1}, {"description", "Draw a card."}}}},
        {"description", "A sturdy unit used to measure the card import."},
        {"flavor_text", "Measured, not played."},
        {"card_number", cardNumber},
        {"art", {{"imagePath", "assets/card_art/bench.png"}, {"isTemp", true}}},
    };
    return card.dump(2);
}

// A temporary asset folder with the migrations, a card version and the pool, and a settings folder.
struct BenchWorld {
    // Deletes the folder when the world is destroyed; the benchmarks declare their stores after
    // the world, so the stores close first.
    QTemporaryDir temp;
    fs::path root;
    fs::path databases;

    BenchWorld() {
        // Static because Qt keeps referring to argc and argv, and because a process may hold one
        // application while several worlds are built.
        static int argc = 1;
        static char name[] = "quorvane_bench_store_open";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        QCoreApplication::setOrganizationName("Quorvane");
        QCoreApplication::setApplicationName("QuorvaneBench");
        quorvane::Log::setCaptureHook([](const std::string&) {});

        root = fs::path(temp.path().toStdString());
        databases = root / "databases";
        // Affects only QSettings objects created later, so it precedes every store.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((root / "settings").string()));
        // The temporary stream closes at the end of its statement, so the file is complete before
        // anything reads it.
        auto write = [&](const fs::path& key, const std::string& text) {
            fs::create_directories((root / "bundle" / key).parent_path());
            std::ofstream(root / "bundle" / key, std::ios::binary) << text;
        };
        // copy_file does not create missing folders.
        fs::create_directories(root / "bundle" / "assets" / "migrations");
        for (const auto& asset : quorvane::DatabaseHelper::migrationAssets())
            fs::copy_file(fs::path(QUORVANE_SOURCE_ROOT) / asset, root / "bundle" / asset);
        write("assets/cards/.card_version", "bench-1\n");
        // The cards are dealt in turn: 200 files give 67, 67 and 66 per folder.
        const char* folders[] = {"major_arcana", "minor_arcana", "tokens"};
        for (int i = 0; i < kPoolSize; ++i)
            write(fs::path("assets/cards") / folders[i % 3] / ("card_" + std::to_string(i) + ".json"), cardText(i));
        quorvane::AssetBundle::setInstance(std::make_shared<quorvane::AssetBundle>(root / "bundle"));
    }
};

void BM_OpenUpToDateStoreAndImportNothing(benchmark::State& state) {
    BenchWorld world;
    {
        // The untimed first import fills the store; the inner scope closes it so that each timed
        // pass opens it afresh.
        quorvane::DatabaseHelper store(world.databases);
        quorvane::CardLoaderService(store).loadAllCards();
    }
    for (auto _ : state) {
        quorvane::DatabaseHelper store(world.databases);
        int loaded = quorvane::CardLoaderService(store).loadAllCards();
        // A nonzero count means the pass measured an import instead of the version check, so the
        // run is reported as failed.
        if (loaded != 0)
            state.SkipWithError("an up-to-date store imported cards");
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_OpenUpToDateStoreAndImportNothing)->Unit(benchmark::kMillisecond);

void BM_FullImportOfThePool(benchmark::State& state) {
    BenchWorld world;
    // Opened once outside the loop, which leaves only the import in the timing.
    quorvane::DatabaseHelper store(world.databases);
    quorvane::CardLoaderService loader(store);
    for (auto _ : state) {
        // True forces the import although the version already matches from the second pass on.
        int loaded = loader.loadAllCards(true);
        if (loaded != kPoolSize)
            state.SkipWithError("the pool was not imported whole");
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["cards"] = kPoolSize;
}
BENCHMARK(BM_FullImportOfThePool)->Unit(benchmark::kMillisecond);

void BM_CreateFreshStore(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) {
        // Keeps the deletion out of the timing. The previous pass's store is already destroyed
        // here, and remove_all accepts a folder that does not exist yet.
        state.PauseTiming();
        fs::remove_all(world.databases);
        state.ResumeTiming();
        quorvane::DatabaseHelper store(world.databases);
        benchmark::DoNotOptimize(store.database());
    }
}
BENCHMARK(BM_CreateFreshStore)->Unit(benchmark::kMillisecond);

}  // namespace
