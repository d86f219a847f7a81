/*
 * Draws an avatar by stacking a body picture and the pictures of its equipped items. The
 * constructor does the slow work once: it fetches pictures through a shared cache, places and
 * masks each layer and sorts them by depth. Painting then only maps the chosen part of the canvas
 * into a box and draws the layers in order. LocalAvatar keeps one such renderer for the active
 * avatar and builds another when the loadout changes.
 */
#include "ui/game/avatar_renderer.h"

#include <algorithm>
#include <memory>

#include <QPainter>

#include "content/avatar_service.h"
#include "foundation/asset_bundle.h"
#include "foundation/enum_names.h"
#include "ui/card_art_cache.h"

namespace quorvane {
namespace {

// Gives both spellings of a path one cache entry: "a/b.png" and "assets/a/b.png" lead to the same
// key.
std::string avatarAssetKey(const std::string& path) {
    return path.starts_with("assets/") ? path : "assets/" + path;
}

}  // namespace

AvatarImageCache& AvatarImageCache::instance() {
    static AvatarImageCache cache;
    return cache;
}

// Returns null for a picture that is missing, too large or undecodable. Such failures are not
// stored, so the next request tries again. Renderers keep the returned pointers, so cached entries
// must stay where they are as others are added.
const QImage* AvatarImageCache::image(const std::string& assetPath) {
    const std::string key = avatarAssetKey(assetPath);
    if (const auto found = images_.find(key); found != images_.end())
        return &found->second;
    const AssetBundle& assets = AssetBundle::instance();
    if (!assets.contains(key))
        return nullptr;
    std::optional<QImage> decoded;
    try {
        const std::vector<std::byte> bytes = assets.readBytes(key);
        if (bytes.size() <= static_cast<std::size_t>(CardArtCache::kMaxFileBytes)) {
            ++decodes_;
            decoded = CardArtCache::decode(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
        }
    } catch (const std::exception&) {
        decoded.reset();
    }
    if (!decoded)
        return nullptr;
    return &(images_[key] = std::move(*decoded));
}

AvatarRenderer::AvatarRenderer(const AvatarLoadout& loadout, const AvatarItemRegistry& items,
                               const AvatarConfig& config, AvatarDisplayMode mode)
    : source_(sourceRect(mode, config, loadout.customCrop)) {
    AvatarImageCache& cache = AvatarImageCache::instance();
    const AvatarBodyConfig* body = config.getBodyConfig(loadout.bodyType);
    if (body)
        body_ = cache.image(body->assetPath);
    for (const auto& [slotName, itemId] : loadout.equipped) {
        const auto found = items.find(itemId);
        if (found == items.end())
            continue;
        const AvatarItem& item = found->second;
        // Collected before the picture is looked up, so an item hides its slots even if its own
        // picture fails to load. The set is applied in paint, because an item later in the loop
        // may hide an earlier one.
        if (item.hideSlots)
            hidden_.insert(item.hideSlots->begin(), item.hideSlots->end());
        AvatarLayer layer;
        layer.slot = item.slot;
        layer.x = item.offsetX;
        layer.y = item.offsetY;
        // The body's anchor for the slot is added to the item's own offset: an anchor of (100, 40)
        // and an offset of (5, -3) place the layer at (105, 37).
        if (body) {
            const auto anchor = body->anchors.find(std::string(enumName(item.slot)));
            if (anchor != body->anchors.end()) {
                layer.x += anchor->second.x;
                layer.y += anchor->second.y;
            }
        }
        layer.z = item.zOrderOverride.value_or(config.zOrderFor(item.slot));
        layer.image = cache.image(item.assetPath);
        if (!layer.image)
            continue;
        if (item.pixelMaskPath)
            layer.mask = cache.image(*item.pixelMaskPath);
        if (layer.mask) {
            // Works on a copy, as the cached picture is shared. DestinationIn multiplies the
            // item's pixels by the mask's alpha and ignores the mask's colours.
            layer.masked = layer.image->convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter composer(&layer.masked);
            composer.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            composer.drawImage(QPointF(0, 0), *layer.mask);
        }
        layers_.push_back(layer);
    }
    // Stable, so layers of equal depth keep the order in which the loadout lists them.
    std::stable_sort(layers_.begin(), layers_.end(),
                     [](const AvatarLayer& a, const AvatarLayer& b) { return a.z < b.z; });
}

QRectF AvatarRenderer::sourceRect(AvatarDisplayMode mode, const AvatarConfig& config,
                                  const std::optional<AvatarCropRect>& crop) {
    const double w = config.canvasWidth;
    const double h = config.canvasHeight;
    switch (mode) {
        case AvatarDisplayMode::fullBody:
            return {0, 0, w, h};
        case AvatarDisplayMode::portrait:
            return {0, 0, w, h * config.portraitCropFraction};
        case AvatarDisplayMode::customCrop:
            if (!crop)
                return {0, 0, w, h};
            return QRectF(QPointF(crop->left * w, crop->top * h), QPointF(crop->right * w, crop->bottom * h));
    }
    return {0, 0, w, h};
}

// Fits the source into the box without distortion and centres it. A 400 by 600 source in a 200 by
// 200 box is scaled by 1/3 to about 133 by 200, with about 33 free on each side. An empty source
// gives an empty rectangle, which paint skips.
QRectF AvatarRenderer::targetRect(const QRectF& source, const QRectF& box) {
    if (source.width() <= 0 || source.height() <= 0)
        return {};
    const double s = std::min(box.width() / source.width(), box.height() / source.height());
    const QSizeF drawn(source.width() * s, source.height() * s);
    return {box.left() + (box.width() - drawn.width()) / 2, box.top() + (box.height() - drawn.height()) / 2,
            drawn.width(), drawn.height()};
}

void AvatarRenderer::paint(QPainter& painter, const QRectF& box) const {
    const QRectF target = targetRect(source_, box);
    if (target.isEmpty())
        return;
    const double s = target.width() / source_.width();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Together these steps put the source's top left corner on the target's, so layers can be
    // drawn at their canvas positions. The clip cuts off what lies outside the source and keeps
    // any clip the caller had set.
    painter.translate(target.topLeft());
    painter.scale(s, s);
    painter.translate(-source_.topLeft());
    painter.setClipRect(source_, Qt::IntersectClip);
    if (body_)
        painter.drawImage(QPointF(0, 0), *body_);
    for (const AvatarLayer& layer : layers_) {
        if (hidden_.count(layer.slot))
            continue;
        painter.drawImage(QPointF(layer.x, layer.y), layer.masked.isNull() ? *layer.image : layer.masked);
    }
    painter.restore();
}

std::function<void(QPainter&, const QRectF&)> LocalAvatar::painter() {
    static std::optional<AvatarLoadout> builtFor;
    static std::shared_ptr<AvatarRenderer> renderer;
    const AvatarService& service = AvatarService::instance();
    if (!service.hasActiveAvatar())
        return {};
    if (!renderer || builtFor != service.currentLoadout()) {
        builtFor = service.currentLoadout();
        renderer =
            std::make_shared<AvatarRenderer>(*builtFor, service.items(), service.config(), AvatarDisplayMode::portrait);
    }
    // The callback shares ownership of the renderer, so one handed out earlier still works after a
    // new loadout has replaced it here. Without an active avatar the returned function is empty
    // and must be tested before it is called.
    return [kept = renderer](QPainter& painter, const QRectF& box) { kept->paint(painter, box); };
}

}  // namespace quorvane
