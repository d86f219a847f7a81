#pragma once

#include <QLabel>
#include <QWidget>
#include <functional>

class QCheckBox;
class QVBoxLayout;
class QHBoxLayout;

namespace quorvane {

// Building blocks shared by the two settings screens: the section header with its card, and the row ("tile") with icon,
// title, subtitle, trailing control and tap action.

// The dark vertical gradient behind both screens, as a style sheet for the page.
QString settingsPageStyle();

// A section: header (icon and title in the section colour, or light grey) over a card holding its rows.
class SettingsSection : public QWidget {
    Q_OBJECT

public:
    SettingsSection(char16_t icon, const QString& title, QColor color = QColor());
    QVBoxLayout* rows() { return rows_; }

private:
    QVBoxLayout* rows_;
};

// A row: leading icon, white title, grey subtitle (or a widget in the subtitle's place), an optional
// control at its end, and an optional tap action for the whole row.
class SettingsTile : public QWidget {
    Q_OBJECT

public:
    SettingsTile(char16_t icon, const QString& title, const QString& subtitle);

    void setIcon(char16_t icon);
    void setTitle(const QString& title) { title_->setText(title); }
    void setSubtitle(const QString& subtitle) { subtitle_->setText(subtitle); }
    QString subtitle() const { return subtitle_->text(); }
    QString title() const { return title_->text(); }
    void setSubtitleWidget(QWidget* widget);
    void setTrailing(QWidget* widget);
    void setTapAction(std::function<void()> action);
    // Runs the tap action (as a click on the row does).
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* subtitle_;
    QVBoxLayout* texts_;
    QHBoxLayout* layout_;
    std::function<void()> tapAction_;
};

// A switch-looking check box.
QCheckBox* makeSwitch(QWidget* parent = nullptr);

// Shows the page's one message bar (a `MessageBar` along its bottom edge, dark grey unless a colour is
// given) for `durationMs`, replacing what it showed. Its text is plain, never rich text.
void showMessageBar(QWidget* page, const QString& text, QColor background = QColor(), int durationMs = 2000);
// The message bar `page` shows now, or null.
QLabel* shownMessageBar(const QWidget* page);

}  // namespace quorvane
