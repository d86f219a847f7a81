#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QWidget>

class QSvgRenderer;

namespace quorvane {

class AnimationController;

// What an illustration beat puts in front of the story stage.
struct IllustrationState {
    std::optional<std::string> path;  // under "assets/story/illustrations/"
    std::optional<std::string> caption;
    std::string position = "center";  // "top", "bottom", "left", "right", else centred
    double scale = 1.0;
    std::string transition = "fade";  // "none", "slide", else a fade
    bool visible = false;
};

// A framed picture with its caption over a dimmed stage. The frame is at most 0.7 of the width and 0.5 of
// the height, times the scale; a raster picture that cannot be read shows "Image not found:" and its path.
// A new picture (or hiding) fades in 500 ms, slides up with "slide", and changes at once with "none".
class IllustrationOverlay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTransitionMs = 500;
    static constexpr int kMargin = 32;

    explicit IllustrationOverlay(QWidget* parent = nullptr);
    ~IllustrationOverlay() override;

    void setIllustration(const IllustrationState& state);
    bool isShowing() const { return state_.visible && state_.path.has_value(); }

    // The largest frame the current scale allows.
    QSizeF frameLimits() const;
    QRectF frameRect() const;
    // The text of the missing-picture box; empty while a picture is shown.
    QString missingImageText() const;
    const AnimationController& transition() const { return *transition_; }
    AnimationController& transition() { return *transition_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    QSizeF frameSize() const;
    QRectF captionRect(const QRectF& frame) const;

    IllustrationState state_;
    std::unique_ptr<AnimationController> transition_;
    std::unique_ptr<QSvgRenderer> vector_;
    QImage raster_;
    bool missing_ = false;
};

}  // namespace quorvane
