#pragma once

#include <memory>

#include "foundation/json.h"

namespace quorvane {

// A JSON value carried through a message unread (an avatar loadout). Copies share the value.
class JsonBlob {
public:
    explicit JsonBlob(Json value);

    const Json& json() const { return *value_; }

    friend bool operator==(const JsonBlob& a, const JsonBlob& b);

private:
    std::shared_ptr<const Json> value_;
};

}  // namespace quorvane
