/*
 * Builds combat number events and turns them into text. The named factories all go through make(),
 * which stamps the time and derives the id; displayText() later joins the value with the sign and
 * suffix of the event's style, so the text follows the type without being stored.
 */
#include "presentation/hitsplat_event.h"

#include "foundation/clock.h"

namespace quorvane {

HitsplatEvent HitsplatEvent::make(HitsplatType type, std::optional<int> value, Position position, std::string unitId,
                                  std::optional<std::string> manifest, std::optional<std::string> customText) {
    HitsplatEvent event;
    // Microseconds are kept in full because the controller compares them to find a unit's oldest
    // number; the id uses only whole milliseconds.
    event.createdMicros = Clock::instance().nowMicros();
    // Uses unitId before it is moved into the event below. A stamp of 5123456 µs for unit "u7" and
    // damage gives "5123_u7_damage", so a second such event in the same millisecond gets an equal
    // id.
    event.id = std::to_string(event.createdMicros / 1000) + "_" + unitId + "_" + std::string(enumName(type));
    event.type = type;
    event.value = value;
    event.customText = std::move(customText);
    event.position = position;
    event.unitId = std::move(unitId);
    event.manifest = std::move(manifest);
    return event;
}

HitsplatEvent HitsplatEvent::damage(int amount, Position position, std::string unitId,
                                    std::optional<std::string> manifest) {
    return make(HitsplatType::damage, amount, position, std::move(unitId), std::move(manifest));
}

HitsplatEvent HitsplatEvent::rawDamage(int amount, Position position, std::string unitId) {
    return make(HitsplatType::rawDamage, amount, position, std::move(unitId));
}

HitsplatEvent HitsplatEvent::healing(int amount, Position position, std::string unitId) {
    return make(HitsplatType::healing, amount, position, std::move(unitId));
}

HitsplatEvent HitsplatEvent::goldGain(int amount, Position position, std::string unitId) {
    return make(HitsplatType::goldGain, amount, position, std::move(unitId));
}

HitsplatEvent HitsplatEvent::blocked(std::optional<int> amount, Position position, std::string unitId) {
    std::optional<std::string> text;
    // Set only without an amount, because custom text would hide the number in displayText().
    if (!amount)
        text = "BLOCKED";
    return make(HitsplatType::blocked, amount, position, std::move(unitId), std::nullopt, std::move(text));
}

std::string HitsplatEvent::displayText() const {
    if (customText)
        return *customText;
    // A gold gain of 5 becomes "+", "5" and " Gold", hence "+5 Gold"; a blocked 3 has neither
    // prefix nor suffix and reads "3".
    HitsplatStyle look = style();
    std::string text = look.prefix.value_or("");
    if (value)
        text += std::to_string(*value);
    text += look.suffix.value_or("");
    return text;
}

std::string HitsplatEvent::toString() const {
    return "HitsplatEvent(" + displayForm(type) + ", " + displayText() + " at " + position.toString() + ")";
}

}  // namespace quorvane
