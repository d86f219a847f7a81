#pragma once

#include <QSize>

#include "ui/shell/my_app.h"
#include "ui/shell/router.h"

namespace quorvane::testing {

// One application window: the client's routes, opened on the main menu.
struct ClientWindow {
    explicit ClientWindow(QSize size = {1280, 720}) {
        router.resize(size);
        MyApp::registerRoutes(router);
        router.pushNamed("/main-menu");
        router.show();
    }
    template <typename Page>
    Page* page() const {
        return qobject_cast<Page*>(router.currentPage());
    }
    Router router;
};

}  // namespace quorvane::testing
