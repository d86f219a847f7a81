#pragma once

#include <QLayout>
#include <QList>

namespace quorvane {

// A layout that places its items left to right and wraps them onto further rows, for the info panel's
// runs of chips and entries.
class InfoFlowLayout : public QLayout {
public:
    InfoFlowLayout(double spacing, QWidget* parent = nullptr);
    ~InfoFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int gap_ = 4;
};

}  // namespace quorvane
