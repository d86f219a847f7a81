/*
 * Builds the events that describe a battle to the story's beats, and reads or prints them
 * afterwards. Each factory starts from a bare event of its type and fills just the fields that
 * kind carries; details such as the killer or the target go into the free JSON object. A death
 * event can be passed on to make the first-blood event, and dataText reads the extras back. Events
 * are plain values and share no state.
 */
#include "story/story_game_event.h"

namespace quorvane {
namespace {

StoryGameEvent ofType(TriggerType type) {
    StoryGameEvent event;
    event.type = type;
    return event;
}

// A default-built Json is null, so an unknown side still appears in the data as an explicit null.
Json playerOrNull(std::optional<Player> player) {
    return player ? Json(enumName(*player)) : Json();
}

// The type is chosen at compile time because std::to_string accepts neither strings nor enum
// classes; the branches that do not fit T are discarded before they could fail to compile.
template <typename T>
std::string textOrNull(const std::optional<T>& value) {
    if (!value)
        return "null";
    if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else if constexpr (std::is_enum_v<T>)
        return displayForm(*value);
    else
        return std::to_string(*value);
}

}  // namespace

StoryGameEvent StoryGameEvent::turnStart(std::int64_t cycle, Player player) {
    StoryGameEvent event = ofType(TriggerType::turnStart);
    event.turn = cycle;
    event.player = player;
    return event;
}

StoryGameEvent StoryGameEvent::phaseChange(GamePhase phase, Player currentPlayer) {
    StoryGameEvent event = ofType(TriggerType::phaseChange);
    event.phase = phase;
    event.player = currentPlayer;
    return event;
}

StoryGameEvent StoryGameEvent::setupChampion(Player currentPlayer) {
    StoryGameEvent event = ofType(TriggerType::setupChampion);
    event.player = currentPlayer;
    return event;
}

StoryGameEvent StoryGameEvent::setupCastle(Player currentPlayer) {
    StoryGameEvent event = ofType(TriggerType::setupCastle);
    event.player = currentPlayer;
    return event;
}

StoryGameEvent StoryGameEvent::unitSummoned(Player owner, const std::string& cardId) {
    StoryGameEvent event = ofType(TriggerType::unitSummoned);
    event.player = owner;
    // The card id goes into both fields, so a beat can match a summon by unit or by card. Deaths,
    // kills and attacks set unitId alone.
    event.unitId = cardId;
    event.cardId = cardId;
    return event;
}

StoryGameEvent StoryGameEvent::unitDeath(Player owner, const std::string& unitCardId,
                                         const std::optional<std::string>& killerCardId,
                                         std::optional<Player> killerOwner) {
    StoryGameEvent event = ofType(TriggerType::unitDeath);
    event.player = owner;
    event.unitId = unitCardId;
    Json data = Json::object();
    // Both killer keys are present even when nobody is credited: such a death carries killerUnitId
    // null and killerOwner null.
    data["killerUnitId"] = killerCardId ? Json(*killerCardId) : Json();
    data["killerOwner"] = playerOrNull(killerOwner);
    event.data = std::move(data);
    return event;
}

StoryGameEvent StoryGameEvent::unitKill(Player killerOwner, const std::string& victimCardId,
                                        const std::string& killerCardId, Player victimOwner) {
    StoryGameEvent event = ofType(TriggerType::unitKill);
    // The side here is the killer's while unitId is still the victim. If player2 loses card B, the
    // death event has player2 and B, but the kill event has the other side and B, with player2
    // under victimOwner.
    event.player = killerOwner;
    event.unitId = victimCardId;
    Json data = Json::object();
    data["killerUnitId"] = killerCardId;
    data["victimOwner"] = enumName(victimOwner);
    event.data = std::move(data);
    return event;
}

StoryGameEvent StoryGameEvent::firstBlood(const StoryGameEvent& death) {
    StoryGameEvent event = ofType(TriggerType::firstBlood);
    event.player = death.player;
    event.unitId = death.unitId.value_or("");
    Json data = Json::object();
    // The contains checks must come first: on a const Json, operator[] with a missing key is
    // undefined behaviour. A death without the key yields null.
    data["killerUnitId"] = death.data && death.data->contains("killerUnitId") ? (*death.data)["killerUnitId"] : Json();
    data["killerOwner"] = death.data && death.data->contains("killerOwner") ? (*death.data)["killerOwner"] : Json();
    event.data = std::move(data);
    return event;
}

StoryGameEvent StoryGameEvent::spellCast(Player caster, const std::string& cardId) {
    StoryGameEvent event = ofType(TriggerType::spellCast);
    event.player = caster;
    event.cardId = cardId;
    event.data = Json{{"targetUnitId", nullptr}};
    return event;
}

StoryGameEvent StoryGameEvent::attackDeclared(Player attackerOwner, const std::string& attackerCardId,
                                              const std::string& targetCardId, Player targetOwner) {
    StoryGameEvent event = ofType(TriggerType::attackDeclared);
    event.player = attackerOwner;
    event.unitId = attackerCardId;
    Json data = Json::object();
    data["targetUnitId"] = targetCardId;
    data["targetOwner"] = enumName(targetOwner);
    event.data = std::move(data);
    return event;
}

// A null entry, such as the killer of an uncredited death, gives none just like a missing key, so
// callers cannot tell the two apart.
std::optional<std::string> StoryGameEvent::dataText(std::string_view key) const {
    if (!data || !data->is_object())
        return std::nullopt;
    auto entry = data->find(key);
    if (entry == data->end() || !entry->is_string())
        return std::nullopt;
    return entry->get<std::string>();
}

// Leaves out phase and data, so two unequal events can print alike.
std::string StoryGameEvent::toString() const {
    return "StoryGameEvent(type: " + displayForm(type) + ", turn: " + textOrNull(turn) +
           ", player: " + textOrNull(player) + ", unitId: " + textOrNull(unitId) + ", cardId: " + textOrNull(cardId) +
           ", value: " + textOrNull(value) + ")";
}

}  // namespace quorvane
