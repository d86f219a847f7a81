#pragma once

#include <memory>
#include <string>

namespace quorvane {

struct ResponseWindow;
class UnitOnBoard;

// What a response manager tells the one object that runs it (the turn loop), given to the manager at its
// construction. Each default is what the manager does when nobody listens.
class ResponseListener {
public:
    using UnitRef = std::shared_ptr<UnitOnBoard>;

    ResponseListener() = default;
    ResponseListener(const ResponseListener&) = delete;
    ResponseListener& operator=(const ResponseListener&) = delete;
    virtual ~ResponseListener() = default;

    virtual void responseWindowOpened(const ResponseWindow& /*window*/) {}
    virtual void responseWindowClosed() {}
    // The lines meant for the turn loop's log.
    virtual void responseLog(const std::string& /*line*/) {}
    // The match's death path (unit, killer) for the target a link brought to 0 HP or below, the link's
    // source as killer; false when there is none, and the unit is left for the owner to clear.
    virtual bool defeatUnit(const UnitRef& /*unit*/, const UnitRef& /*killer*/) { return false; }
};

}  // namespace quorvane
