#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class FullscreenHandler;
class Router;
class StreamCursorOverlay;

// The root view: the route navigator with the table of named routes, one stream cursor overlay above it
// (so that it covers every page and in-window dialog), and the fullscreen key handler around everything.
// Opens the build's first route.
class MyApp : public QWidget {
    Q_OBJECT

public:
    // The fullscreen key handler follows the window this view is placed in at construction.
    explicit MyApp(QWidget* parent = nullptr);
    ~MyApp() override;

    Router& router() { return *router_; }
    StreamCursorOverlay& cursorOverlay() { return *cursorOverlay_; }

    // Registers the routes whose screens exist in this build; the older board ("/gameplay") only when
    // `firstRoute` (the build's first route unless given) names it, and in the debug app mode.
    static void registerRoutes(Router& router);
    static void registerRoutes(Router& router, std::string_view firstRoute);

    // Every route name of the application, whether its screen exists yet or not.
    static const std::vector<std::string>& allRouteNames();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Router* router_;
    StreamCursorOverlay* cursorOverlay_;
    std::unique_ptr<FullscreenHandler> fullscreenHandler_;
};

}  // namespace quorvane
