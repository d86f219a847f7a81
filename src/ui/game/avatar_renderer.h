#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>
#include <QRectF>

#include "content/avatar_config.h"
#include "content/avatar_item_loader.h"
#include "content/avatar_loadout.h"

class QPainter;

namespace quorvane {

// Avatar pictures by asset path, each read and decoded once per process (within the card pictures'
// bounds); a path that cannot be had is tried again on a later request.
class AvatarImageCache {
public:
    static AvatarImageCache& instance();
    // The picture, or null.
    const QImage* image(const std::string& assetPath);
    // How many decodes were made.
    int decodes() const { return decodes_; }

private:
    AvatarImageCache() = default;
    std::map<std::string, QImage> images_;
    int decodes_ = 0;
};

// One drawn layer of an avatar, at its place on the canvas.
struct AvatarLayer {
    const QImage* image = nullptr;
    double x = 0;
    double y = 0;
    int z = 0;
    const QImage* mask = nullptr;
    QImage masked;  // the image under its mask, made once
    AvatarSlot slot = AvatarSlot::accessory1;
};

// A player's paper-doll avatar: the body of the loadout's body type and one layer per equipped item at
// the body's anchor for its slot plus the item's offset, stacked by z-order, leaving out hidden slots
// and clipping masked items, fitted into the box it is painted in by display mode.
class AvatarRenderer {
public:
    AvatarRenderer(const AvatarLoadout& loadout, const AvatarItemRegistry& items, const AvatarConfig& config,
                   AvatarDisplayMode mode);

    // The part of the canvas shown (left, top, width, height).
    static QRectF sourceRect(AvatarDisplayMode mode, const AvatarConfig& config,
                             const std::optional<AvatarCropRect>& crop);
    // Where the shown part lands when fitted and centred in `box`.
    static QRectF targetRect(const QRectF& source, const QRectF& box);

    void paint(QPainter& painter, const QRectF& box) const;

    const std::vector<AvatarLayer>& layers() const { return layers_; }
    const std::set<AvatarSlot>& hiddenSlots() const { return hidden_; }

private:
    const QImage* body_ = nullptr;
    std::vector<AvatarLayer> layers_;
    std::set<AvatarSlot> hidden_;
    QRectF source_;
};

// The person's saved avatar for the game screen's portraits: a painter when a saved loadout wears at
// least one item, else empty. Built again only when the saved loadout changes.
struct LocalAvatar {
    static std::function<void(QPainter&, const QRectF&)> painter();
};

}  // namespace quorvane
