/*
 * Renders an effect as one line of text and compares two effects field by field, so an equal id
 * alone does not make them equal.
 */
#include "chain/activatable_effect.h"

namespace quorvane {

std::string ActivatableEffect::toString() const {
    return name + " (Speed " + std::to_string(speedNumber(speed)) + ", " + displayForm(type) + ")";
}

// Cards and units compare by pointer: separate copies with equal contents count as different.
bool ActivatableEffect::operator==(const ActivatableEffect& other) const {
    return id == other.id && name == other.name && description == other.description && speed == other.speed &&
           type == other.type && sourceCard == other.sourceCard && sourceUnit == other.sourceUnit &&
           targetPosition == other.targetPosition && owner == other.owner && trigger == other.trigger &&
           target == other.target && action == other.action && value == other.value && overheal == other.overheal &&
           contextData == other.contextData;
}

}  // namespace quorvane
