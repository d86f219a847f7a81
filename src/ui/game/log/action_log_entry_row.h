#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "presentation/action_log_entry.h"
#include "ui/width_memo.h"

namespace quorvane {

class CardThumbnail;

// One row of the inline action log: a side stripe (player 1 blue, player 2 red), the category icon, the
// message and its details, and the entry's cards as thumbnails: at the right end for the entry's own card
// and a one-card list, or under the message, one per card, for a list of two or more.
class ActionLogEntryRow : public QWidget {
    Q_OBJECT

public:
    using OpenCard = std::function<void(std::shared_ptr<const CardModel>)>;

    ActionLogEntryRow(ActionLogEntry entry, const OpenCard& onOpen, QWidget* parent = nullptr);

    const ActionLogEntry& entry() const { return entry_; }
    const std::vector<CardThumbnail*>& sideThumbnails() const { return side_; }
    const std::vector<CardThumbnail*>& listThumbnails() const { return list_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {160, heightForWidth(160)}; }

    // The category icon (Material Icons) by the category's position.
    static char16_t categoryIcon(ActionCategory category);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The wrapped heights of the message and of the details at a row width.
    struct TextHeights {
        int message = 0;
        int details = 0;
    };

    double textWidth(int width) const;
    // Laid out once per width: the log's column asks every row's height whenever a row is added.
    TextHeights textHeights(int width) const;
    double textHeight(int width) const;
    double topRowHeight(int width) const;
    int listRows(int width) const;
    void place();

    ActionLogEntry entry_;
    std::vector<CardThumbnail*> side_;
    std::vector<CardThumbnail*> list_;
    mutable WidthMemo<TextHeights> textHeights_;
};

}  // namespace quorvane
