#pragma once

#include <map>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

#include "ui/dev/scenario_browser_model.h"
#include "ui/shell/fullscreen_aware.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quorvane {

class InWindowDialog;

// One scenario of the browser's list: icon tile, name, description, tags and a play mark; a click
// opens the scenario.
class ScenarioEntryCard : public QAbstractButton {
    Q_OBJECT

public:
    ScenarioEntryCard(const ScenarioDefinition& scenario, QWidget* parent);
    const ScenarioDefinition& scenario() const { return scenario_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ScenarioDefinition& scenario_;
};

// The scenario browser: the whole library grouped by category (the categories in the reverse of their
// first appearance), narrowed by a search text, one category and any tags; a click on a scenario opens
// the scenario runner over the browser, which keeps its filters underneath.
class ScenarioTestScreen : public QWidget {
    Q_OBJECT

public:
    explicit ScenarioTestScreen(QWidget* parent = nullptr);

    const ScenarioFilter& filter() const { return filter_; }
    QLineEdit* searchField() const { return search_; }
    // The small clear button of the search field, shown while it holds text.
    QToolButton* searchClearButton() const { return searchClear_; }
    QAbstractButton* categoryChip(const QString& label) const;
    QAbstractButton* tagChip(const QString& label) const;
    // The title bar's "Clear Filters", the count line's "Clear" and the empty state's "Clear Filters":
    // shown only while filtering.
    QAbstractButton* titleClearButton() const;
    QAbstractButton* countClearButton() const;
    QAbstractButton* emptyClearButton() const;
    QAbstractButton* helpButton() const;
    QString countText() const;
    // The shown sections' categories, top to bottom, and the entries of one.
    std::vector<std::string> sectionCategories() const;
    std::vector<ScenarioEntryCard*> entries() const;
    // The empty state's two lines, empty while scenarios are listed.
    QStringList emptyTexts() const;

    void clearFilters();
    // The in-window help ("About Scenarios").
    InWindowDialog* showHelpDialog();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void rebuildList();
    void launchScenario(const ScenarioDefinition& scenario);
    QPushButton* makeChip(const QString& label, QWidget* parent);

    FullscreenAwareMixin fullscreenAware_{this};
    ScenarioFilter filter_;
    QLineEdit* search_;
    QToolButton* searchClear_;
    QToolButton* titleClear_;
    QToolButton* help_;
    std::vector<std::pair<std::optional<std::string>, QPushButton*>> categoryChips_;
    std::vector<std::pair<ScenarioTag, QPushButton*>> tagChips_;
    QLabel* count_;
    QPushButton* countClear_;
    QScrollArea* listArea_;
    QWidget* listContent_ = nullptr;
    std::vector<std::string> sections_;
    std::vector<ScenarioEntryCard*> entries_;
    QWidget* empty_ = nullptr;
    QLabel* emptyTitle_ = nullptr;
    QLabel* emptyHint_ = nullptr;
    QPushButton* emptyClear_ = nullptr;
};

}  // namespace quorvane
