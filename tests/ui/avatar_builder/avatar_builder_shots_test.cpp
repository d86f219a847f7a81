// Writes the avatar builder as PNG pictures at 1280x720 and 1920x1080 when QUORVANE_SCREENSHOT_DIR names a
// folder: dressed, and with a search that matches nothing.
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "content/avatar_service.h"
#include "ui/avatar_builder/avatar_builder_screen.h"
#include "ui/avatar_builder/avatar_slot_texts.h"
#include "ui/avatar_builder/inventory_grid.h"
#include "ui/picture_test_fixture.h"
#include "ui/shell/router.h"

namespace quorvane {
namespace {

class AvatarBuilderShots : public testing::PictureTest {
protected:
    // An unset variable gives an empty string, and the test then skips before it touches the disk
    // or the service.
    QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOT_DIR");
};

TEST_F(AvatarBuilderShots, WritesTheBuilderAtBothSizes) {
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUORVANE_SCREENSHOT_DIR to write the pictures";
    QDir().mkpath(folder);
    // The service is one shared instance, so it is reset here and again at the end to keep state
    // from passing between tests.
    AvatarService::resetForTesting();
    testing::runTask(AvatarService::instance().initialize());
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        Router router;
        router.registerRoute("/main-menu", [](const std::any&) { return new QWidget(); });
        router.pushNamed("/main-menu");
        auto* screen = new AvatarBuilderScreen();
        router.push(screen, "/avatar-builder");
        router.resize(size);
        router.show();
        AvatarBuilderController& controller = screen->controller();
        for (AvatarSlot slot : avatarSlotsInOrder()) {
            // Each slot wears its last item; a slot without items stays bare, since back() needs a
            // non-empty list.
            auto items = AvatarService::instance().getItemsForSlot(slot);
            if (!items.empty())
                controller.equipItem(items.back());
        }
        controller.selectSlot(AvatarSlot::top);
        auto shoot = [&](const char* name) {
            // The second round handles what the first one queues, so that the grab shows a settled
            // page.
            processEvents();
            processEvents();
            // For example, "01_dressed" at 1280 by 720 becomes
            // avatar_builder_01_dressed_1280x720.png.
            const QString file = QDir(folder).filePath(
                QStringLiteral("avatar_builder_%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
            EXPECT_TRUE(router.grab().save(file)) << file.toStdString();
        };
        shoot("01_dressed");
        // Typed as keys, the text takes the same way into the filter as a person's search.
        QTest::keyClicks(screen->inventory()->searchField(), "velvet cape");
        shoot("02_no_match");
    }
    AvatarService::resetForTesting();
}

}  // namespace
}  // namespace quorvane
