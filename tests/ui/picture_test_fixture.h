#pragma once

#include <memory>

#include <QPalette>
#include <QString>

#include "ui/ui_test_fixture.h"

namespace quorvane {
class AssetBundle;
}

namespace quorvane::testing {

// The assets a picture draws with, as the client's start-up loads them, whatever ran before in the test
// program: the program's asset bundle, the board's tile art, the effects catalogue, the packaged fonts and
// the theme; and nothing drawn or timed before kept (card art read from another bundle, unit sprites of
// other cards with the same id, the effects' last frame). The views' animations run on the test's clock
// meanwhile and text cursors stand still, so that every run shows the same moment. Everything is put back
// when it goes, the process-wide registries emptied again. A test whose pictures show content of its own
// (story episodes) names the bundle that holds it: the process-wide bundle is that one while this lives,
// the tile art and the fonts still the program's. In a run that writes no pictures (QUORVANE_SCREENSHOT_DIR
// unset) only that bundle is set: the test runs as it would without this.
class StartUpAssets {
public:
    explicit StartUpAssets(std::shared_ptr<AssetBundle> content = nullptr);
    ~StartUpAssets();
    StartUpAssets(const StartUpAssets&) = delete;
    StartUpAssets& operator=(const StartUpAssets&) = delete;

private:
    bool writesPictures_;
    std::shared_ptr<AssetBundle> previousBundle_;
    QPalette previousPalette_;
    QString previousStyle_;
    int previousCursorFlashTime_ = 0;
};

// A test that writes pictures of what a player sees (into QUORVANE_SCREENSHOT_DIR).
class PictureTest : public UiTest {
protected:
    StartUpAssets assets_;
};

}  // namespace quorvane::testing
