#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

#include "ui/game/info/info_box.h"
#include "ui/game/info/info_panel_scale.h"
#include "ui/game/info/info_stat_rows.h"

class QLabel;
class QVBoxLayout;
class QWidget;

namespace quorvane {

struct BuffDebuffInstance;
struct CardEffect;
struct CardModel;
struct CardStats;
struct ShieldInstance;
class UnitOnBoard;

// The read-only sections of the info panel's column, each a new widget sized through the scale it is
// given. A section with nothing to show is not made (null): the panels test before adding.
class InfoSections {
public:
    explicit InfoSections(InfoPanelScale scale) : scale_(scale) {}

    const InfoPanelScale& scale() const { return scale_; }

    // "rgba(...)" of an ARGB colour, with the given opacity when not negative.
    static QString css(quint32 argb, double opacity = -1);
    // A label in the colour at the scaled font size.
    QLabel* text(const QString& text, double fontSize, quint32 color, bool bold = false, bool italic = false) const;
    // A single-line label on a box, its text inside the border and the padding.
    QLabel* chip(const QString& text, double fontSize, quint32 color, const InfoBox& box, double padX, double padY,
                 bool bold = false) const;
    // Words or an icon at the scaled size, for `line`.
    InfoRun words(const QString& text, double fontSize, quint32 color, bool bold = false, bool italic = false) const;
    InfoRun glyph(char16_t icon, double size, quint32 color) const;
    // One line of runs, measured once, on a box (none by default) inside the padding.
    QLabel* line(std::vector<InfoRun> runs, const InfoBox& box = {}, double padX = 0, double padY = 0) const;
    QWidget* gap(double height) const;
    // A box of the colour: the fill and the 1-pixel border at these opacities (no border below 0).
    static InfoBox tint(quint32 color, double fill, double border, double radius);

    // Card art (or the icon) in a 1.3 : 1 frame of the colour.
    QWidget* portrait(quint32 color, char16_t icon, const CardModel& card) const;
    QWidget* nameHeader(const std::string& name, const std::string& subtitle, quint32 color, bool italic) const;
    QWidget* karmaSuit(const std::string& karma, const std::optional<std::string>& suit,
                       const std::optional<std::string>& sign) const;
    QWidget* subtypes(const std::vector<std::string>& names) const;
    QWidget* level(const UnitOnBoard& unit) const;
    QWidget* cardLevel(const CardStats& stats) const;
    QWidget* zodiac(const std::string& sign) const;
    QWidget* coreStats(const std::vector<InfoStatRows::Figure>& figures) const;
    // Null when the card moves and is placed anywhere.
    QWidget* terrain(const CardStats& stats) const;
    QWidget* nightVision() const;
    // Null without rows; a box without entries stands when every row is empty.
    QWidget* manifest(const std::vector<InfoStatRows::ManifestRow>& rows) const;
    QWidget* attacks(const std::vector<InfoStatRows::AttackEntry>& entries) const;
    QWidget* statuses(const std::vector<std::string>& names) const;
    QWidget* shields(const std::vector<ShieldInstance>& shields) const;
    QWidget* aura(const UnitOnBoard& unit) const;
    QWidget* buffs(const std::vector<const BuffDebuffInstance*>& list, bool areBuffs) const;
    QWidget* itemSlots(const UnitOnBoard& unit) const;
    QWidget* cardItemSlots(const CardStats& stats) const;
    QWidget* description(const std::string& text) const;
    QWidget* flavor(const std::string& text) const;
    QWidget* effects(const std::vector<CardEffect>& effects) const;

    // "♦" and the like for the four suits, "?" for any other.
    static std::string suitSign(const std::string& suit);
    static quint32 karmaColor(const std::string& karma);

private:
    // A rounded box tinted with the colour, with a vertical layout inside.
    QWidget* box(quint32 color, double fill, double border, QVBoxLayout** inner) const;
    QWidget* titled(quint32 color, char16_t icon, const QString& title, int count, QWidget* chips) const;
    QLabel* iconLabel(char16_t icon, double size, quint32 color) const;
    // An item slot's icon, centred in a square box.
    QLabel* slotIcon(char16_t icon, quint32 color, const InfoBox& look, int side) const;
    // The text font at the scaled size.
    QFont font(double fontSize, bool bold, bool italic) const;
    // The font and colour of a section's label.
    void dress(QLabel* label, double fontSize, quint32 color, bool bold, bool italic) const;

    InfoPanelScale scale_;
};

}  // namespace quorvane
