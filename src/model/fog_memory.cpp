/*
 * Describes a remembered unit as text and turns the age of a sighting into a confidence that falls
 * in steps.
 */
#include "model/fog_memory.h"

#include "model/card_model.h"

namespace quorvane {

std::string AIUnitMemory::toString() const {
    std::string text = "AIUnitMemory(" + (unit ? unit->card->name : std::string()) + " @ " + position.toString();
    if (isVisible)
        return text + ", VISIBLE)";
    // The cast cuts off the fraction instead of rounding, so 0.256 shows as 25%.
    return text + ", FOGGED, " + std::to_string(static_cast<int>(confidence * 100)) + "% conf)";
}

double foggedConfidenceForAge(int age) {
    // Also takes in negative ages.
    if (age < 1)
        return 1.0;
    if (age == 1)
        return 0.9;
    if (age == 2)
        return 0.8;
    if (age == 3)
        return 0.7;
    if (age <= 5)
        return 0.5;
    if (age <= 7)
        return 0.3;
    if (age <= 10)
        return 0.2;
    return 0.1;
}

}  // namespace quorvane
