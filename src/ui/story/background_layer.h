#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QWidget>

class QSvgRenderer;

namespace quorvane {

class AnimationController;

// The story stage's backdrop: the scene's picture ("assets/story/backgrounds/<id>.svg", covering the
// area) over the fallback gradient of its id, or plain black without an id; always a vignette on top. A
// new id fades in over 500 ms while the old one fades out.
class BackgroundLayer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFadeMs = 500;

    explicit BackgroundLayer(QWidget* parent = nullptr);
    ~BackgroundLayer() override;

    void setBackground(const std::optional<std::string>& backgroundId);
    const std::optional<std::string>& backgroundId() const { return current_; }
    // The id fading out, while a change runs.
    const std::optional<std::string>& fadingOutId() const { return previous_; }
    const AnimationController& fade() const { return *fade_; }
    AnimationController& fade() { return *fade_; }

    // Top and bottom colours of the id's gradient.
    static std::pair<QColor, QColor> fallbackGradient(const std::string& backgroundId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBackground(QPainter& painter, const std::optional<std::string>& id, double opacity);
    QSvgRenderer* pictureOf(const std::string& id);

    std::optional<std::string> current_;
    std::optional<std::string> previous_;
    std::unique_ptr<AnimationController> fade_;
    std::string loadedId_;
    std::unique_ptr<QSvgRenderer> loadedPicture_;
    std::string previousLoadedId_;
    std::unique_ptr<QSvgRenderer> previousPicture_;
};

}  // namespace quorvane
