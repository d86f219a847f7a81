// The stored layout of the game screen: the thirteen "ui_" preferences, each absent or holding a value of
// any type (the preference file can be edited by hand). The input chooses each key's type and value.
#include <array>
#include <memory>

#include <fuzzer/FuzzedDataProvider.h>

#include "content/ui_settings.h"
#include "foundation/preference_store.h"
#include "fuzz_support.h"

using namespace quorvane;

namespace {

constexpr std::array kKeys{
    "ui_info_panel_percent",   "ui_board_percent",
    "ui_player_panel_percent", "ui_action_panel_width",
    "ui_game_area_percent",    "ui_hand_area_percent",
    "ui_lock_aspect_ratio",    "ui_board_width_percent",
    "ui_board_height_percent", "ui_preset",
    "ui_fullscreen",           "ui_stream_cursor_enabled",
    "ui_cursor_style",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    FuzzedDataProvider input(data, size);
    auto store = std::make_shared<MemoryPreferenceStore>();
    for (const char* key : kKeys) {
        switch (input.ConsumeIntegralInRange<int>(0, 4)) {
            case 0:
                break;  // absent
            case 1:
                store->setDouble(key, input.ConsumeFloatingPoint<double>());
                break;
            case 2:
                store->setInt(key, input.ConsumeIntegral<std::int64_t>());
                break;
            case 3:
                store->setBool(key, input.ConsumeBool());
                break;
            case 4:
                store->setString(key, input.ConsumeRandomLengthString(16));
                break;
        }
    }
    PreferenceStore::setInstance(store);
    UISettings::resetForTesting();
    UISettings& settings = UISettings::instance();
    // Never throws: a value of the wrong type is printed and the load stops there.
    (void)settings.load();
    // The screens lay themselves out from what was loaded.
    settings.infoPanelFlex();
    settings.boardFlex();
    settings.playerPanelFlex();
    settings.gameAreaFlex();
    settings.handAreaFlex();
    return 0;
}
