/*
 * Switches pages by changing stack_ and then letting showTop() hide the covered pages and raise
 * the top one. Each new page is adopted before it is stacked, which makes the router its parent
 * and so its owner. During a fade the old page sits in leaving_, outside the stack, and showTop()
 * does nothing until finishTransition() has cleared transition_. Pages are removed with
 * deleteLater(), so a page may ask for its own removal from one of its handlers. Entries hold
 * QPointers, so a page destroyed elsewhere reads as null.
 */
#include "ui/shell/router.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "foundation/log.h"
#include "ui/shell/cosmic_fade_transition.h"

namespace quorvane {

Router::Router(QWidget* parent) : QWidget(parent) {}

Router::~Router() = default;

void Router::registerRoute(const std::string& name, PageFactory factory) {
    routes_[name] = std::move(factory);
}

bool Router::pushNamed(const std::string& name, const std::any& argument) {
    auto it = routes_.find(name);
    if (it == routes_.end()) {
        Log::line("Router", "No screen for the route \"" + name + "\"; staying on \"" + currentRouteName() + "\"");
        return false;
    }
    // The factory runs on each call, so pushing one name twice stacks two separate pages.
    push(it->second(argument), name);
    return true;
}

void Router::push(QWidget* page, const std::string& name) {
    adopt(page);
    stack_.push_back({name, page});
    showTop();
}

void Router::pop() {
    if (stack_.size() <= 1)
        return;
    // Copied because pop_back() destroys the entry while its page is still needed.
    Entry top = stack_.back();
    stack_.pop_back();
    if (top.page)
        top.page->deleteLater();
    // deleteLater() only queues the deletion, so the page still exists here and can be hidden at
    // once.
    if (top.page)
        top.page->hide();
    showTop();
}

void Router::replace(QWidget* page, const std::string& name) {
    adopt(page);
    if (!stack_.empty()) {
        if (QWidget* old = stack_.back().page) {
            old->hide();
            old->deleteLater();
        }
        stack_.pop_back();
    }
    stack_.push_back({name, page});
    showTop();
}

void Router::replaceWithFade(QWidget* page, const std::string& name) {
    // A fade still running is ended first, because transition_ and leaving_ have room for one pair
    // only.
    if (transition_)
        finishTransition();
    adopt(page);
    // Null when the stack is empty; the new page then fades in with no old page beneath it.
    leaving_ = stack_.empty() ? nullptr : stack_.back().page.data();
    if (!stack_.empty())
        stack_.pop_back();
    stack_.push_back({name, page});
    // The new page is live but hidden while the transition paints it; the old one runs underneath.
    page->hide();
    transition_ = new CosmicFadeTransition(page, this);
    transition_->setGeometry(rect());
    transition_->show();
    transition_->raise();
    connect(transition_, &CosmicFadeTransition::finished, this, &Router::finishTransition);
    // showTop() is not called here, so the signal is sent directly. It comes again when the fade
    // ends, so listeners hear twice about one replacement.
    Q_EMIT currentChanged();
}

bool Router::replaceNamedWithFade(const std::string& name) {
    auto it = routes_.find(name);
    if (it == routes_.end()) {
        Log::line("Router", "No screen for the route \"" + name + "\"; staying on \"" + currentRouteName() + "\"");
        return false;
    }
    replaceWithFade(it->second({}), name);
    return true;
}

void Router::finishTransition() {
    if (transition_) {
        transition_->hide();
        transition_->deleteLater();
        // Must be null before showTop() below, which returns early while a transition is set.
        transition_ = nullptr;
    }
    if (leaving_) {
        leaving_->hide();
        leaving_->deleteLater();
        leaving_ = nullptr;
    }
    showTop();
}

QWidget* Router::currentPage() const {
    return stack_.empty() ? nullptr : stack_.back().page.data();
}

std::string Router::currentRouteName() const {
    return stack_.empty() ? std::string() : stack_.back().name;
}

Router* Router::of(const QWidget* widget) {
    // The search starts at the parent, so passing a router finds an outer router, not itself.
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* router = qobject_cast<Router*>(w))
            return router;
    }
    return nullptr;
}

namespace {

constexpr const char* kBackControlProperty = "quorvaneBackControl";

}  // namespace

void Router::markBackControl(QAbstractButton* button) {
    button->setProperty(kBackControlProperty, true);
}

QAbstractButton* Router::backControlOf(const QWidget* page) {
    if (!page)
        return nullptr;
    // Searches all descendants, not just direct children. isVisible() is false for buttons on a
    // hidden page, so a covered page yields null.
    for (auto* button : page->findChildren<QAbstractButton*>())
        if (button->property(kBackControlProperty).toBool() && button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

void Router::keyPressEvent(QKeyEvent* event) {
    // Key presses arrive here when the focused page leaves them unhandled. Escape clicks the
    // page's own button instead of calling pop(), so any steps tied to that button run too.
    if (event->key() == Qt::Key_Escape && !transition_ && depth() > 1) {
        if (QAbstractButton* back = backControlOf(currentPage())) {
            back->click();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Router::resizeEvent(QResizeEvent*) {
    // Covered pages are resized as well, so they already fit when they are uncovered.
    for (const Entry& entry : stack_) {
        if (entry.page)
            entry.page->setGeometry(rect());
    }
    if (leaving_)
        leaving_->setGeometry(rect());
    if (transition_)
        transition_->setGeometry(rect());
}

void Router::adopt(QWidget* page) {
    page->setParent(this);
    page->setGeometry(rect());
}

void Router::showTop() {
    if (transition_)
        return;
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number on an empty stack.
    for (std::size_t i = 0; i + 1 < stack_.size(); ++i) {
        if (stack_[i].page)
            stack_[i].page->hide();
    }
    if (QWidget* top = currentPage()) {
        top->setGeometry(rect());
        top->show();
        top->raise();
        // Without the focus, key presses would not go to the new page first.
        top->setFocus();
    }
    Q_EMIT currentChanged();
}

}  // namespace quorvane
