#pragma once

#include <QPointer>
#include <QWidget>
#include <any>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAbstractButton;

namespace quorvane {

class CosmicFadeTransition;

// The route navigator: a stack of full-window pages addressed by route names ("/main-menu"). Screens
// reach it with Router::of(this). Named routes switch at once; the splash scene and the main menu replace
// each other through the fade-and-scale transition (replaceWithFade). Only the top page is shown; covered
// pages keep their state.
class Router : public QWidget {
    Q_OBJECT

public:
    // Builds a page for a route; the argument is empty unless the caller passed one.
    using PageFactory = std::function<QWidget*(const std::any& argument)>;

    explicit Router(QWidget* parent = nullptr);
    ~Router() override;

    void registerRoute(const std::string& name, PageFactory factory);
    bool hasRoute(const std::string& name) const { return routes_.contains(name); }

    // Pushes the page of a named route on top. A name without a route prints one "[Router]" line and
    // leaves the stack as it was; returns whether a page was pushed.
    bool pushNamed(const std::string& name, const std::any& argument = {});

    // Pushes a page built by the caller under a route name.
    void push(QWidget* page, const std::string& name);

    // Removes the top page (never the last one) and shows the one below.
    void pop();

    // Replaces the top page by `page` under `name`: named routes switch at once.
    void replace(QWidget* page, const std::string& name);

    // Replaces the top page by `page` through the fade-and-scale transition: the new page fades in over
    // the old one, which keeps running underneath until the transition ends and it is removed.
    void replaceWithFade(QWidget* page, const std::string& name);
    // The same for the page of a named route; returns whether the route exists.
    bool replaceNamedWithFade(const std::string& name);

    int depth() const { return static_cast<int>(stack_.size()); }
    QWidget* currentPage() const;
    std::string currentRouteName() const;
    bool isTransitioning() const { return transition_ != nullptr; }
    CosmicFadeTransition* transition() const { return transition_; }

    // The router a page belongs to, or null.
    static Router* of(const QWidget* widget);

    // Marks `button` as its page's back control, the one Escape presses.
    static void markBackControl(QAbstractButton* button);
    // The page's shown and enabled back control, or null.
    static QAbstractButton* backControlOf(const QWidget* page);

Q_SIGNALS:
    void currentChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Entry {
        std::string name;
        QPointer<QWidget> page;
    };

    void adopt(QWidget* page);
    void showTop();
    void finishTransition();

    std::map<std::string, PageFactory> routes_;
    std::vector<Entry> stack_;
    QPointer<QWidget> leaving_;
    CosmicFadeTransition* transition_ = nullptr;
};

}  // namespace quorvane
