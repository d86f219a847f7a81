#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/theme.h"

namespace quorvane {

class GameActionButton;
class PageTitleBar;

// The plain page the development screens show outside a match: a title bar with a back arrow that leaves
// the screen (shown when the screen was pushed over another) and, centred below it, an icon, lines of text
// (the first large) and a row of buttons. Its owner sets what it shows.
class DevPage : public QWidget {
    Q_OBJECT

public:
    struct Line {
        QString text;
        quint32 color = theme::colors::lightText;
        int size = 14;
        bool bold = false;
    };

    explicit DevPage(QWidget* parent = nullptr);

    // `icon` is a Material Icons code point, 0 for a progress ring; `emoji` is drawn instead when set.
    void setContent(const QString& title, char16_t icon, const QString& emoji, std::vector<Line> lines);
    GameActionButton* addButton(const QString& label, char16_t icon, quint32 color);
    void clearButtons();
    const QString& title() const { return title_; }
    QStringList texts() const;
    QString emoji() const { return emoji_; }
    GameActionButton* button(const QString& label) const;
    GameActionButton* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    QString title_;
    char16_t icon_ = 0;
    QString emoji_;
    std::vector<Line> lines_;
    std::vector<GameActionButton*> buttons_;
    PageTitleBar* bar_;
    GameActionButton* back_;
};

}  // namespace quorvane
