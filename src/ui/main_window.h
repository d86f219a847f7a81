#pragma once

#include <QWidget>

namespace quorvane {

// The program's one window: 1280 by 720, centred on the primary screen, titled "Quorvane".
class MainWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    explicit MainWindow(QWidget* parent = nullptr);

    // Shows the window centred on its screen and gives it the focus.
    void showCentred();
};

}  // namespace quorvane
