/*
 * Sets up the application-wide assets and look for a test and restores them when the object is
 * destroyed. Without a screenshot directory, only the asset bundle is swapped, and only if content
 * was given. With one, art, effects, theme and fonts are loaded from the program's bundle and
 * animations are tied to the test's clock. The constructor stores that choice, so the destructor
 * takes the matching path.
 */
#include "ui/picture_test_fixture.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "content/tile_art_manager.h"
#include "foundation/asset_bundle.h"
#include "presentation/vfx_database.h"
#include "ui/card_art_cache.h"
#include "ui/game/unit_art_painter.h"
#include "ui/game/vfx/vfx_painter.h"
#include "ui/shell/animation_controller.h"
#include "ui/theme.h"

namespace quorvane::testing {

namespace {

// Pictures drawn from the earlier assets would otherwise be reused after a switch.
void forgetDrawnPictures() {
    CardArtCache::instance().clear();
    UnitArtPainter::dropSprites();
    VfxPainter::resetFrameStepForTesting();
}

void emptyRegistries() {
    TileArtManager::instance().reset();
    VfxDatabase::resetForTesting();
}

}  // namespace

StartUpAssets::StartUpAssets(std::shared_ptr<AssetBundle> content)
    : writesPictures_(!qEnvironmentVariableIsEmpty("QUORVANE_SCREENSHOT_DIR")) {
    if (!writesPictures_) {
        if (content)
            previousBundle_ = AssetBundle::setInstance(std::move(content));
        return;
    }
    // Without a bundle set, the program's own is found again: everything is loaded from it.
    previousBundle_ = AssetBundle::setInstance(nullptr);
    const AssetBundle& program = AssetBundle::instance();
    forgetDrawnPictures();
    emptyRegistries();
    TileArtManager::instance().initialize(program);
    VfxDatabase::instance().initialize();
    previousPalette_ = QApplication::palette();
    // Kept by name because QApplication owns its style and deletes it when another is set.
    previousStyle_ = QApplication::style()->name();
    theme::apply(*qApp);
    theme::reloadFonts(program);
    // The views' animations step with the test's clock, and text cursors do not blink: a picture shows the
    // same moment in every run.
    AnimationController::followProcessClockForTesting(true);
    previousCursorFlashTime_ = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // Goes in last, so the loading above has already read from the program's bundle.
    if (content)
        AssetBundle::setInstance(std::move(content));
}

StartUpAssets::~StartUpAssets() {
    if (!writesPictures_) {
        if (previousBundle_)
            AssetBundle::setInstance(previousBundle_);
        return;
    }
    AnimationController::followProcessClockForTesting(false);
    QApplication::setCursorFlashTime(previousCursorFlashTime_);
    forgetDrawnPictures();
    emptyRegistries();
    // The style comes before the palette, since setting a style can reset the palette.
    QApplication::setStyle(QStyleFactory::create(previousStyle_));
    QApplication::setPalette(previousPalette_);
    AssetBundle::setInstance(previousBundle_);
}

}  // namespace quorvane::testing
