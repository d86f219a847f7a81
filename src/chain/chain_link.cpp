/*
 * Reads both answers from the link's own fields, so the pointer `context` returns must not outlive
 * the link.
 */
#include "chain/chain_link.h"

namespace quorvane {

const ContextData* ChainLink::context() const {
    if (contextData)
        return &*contextData;
    if (effect.contextData)
        return &*effect.contextData;
    return nullptr;
}

std::string ChainLink::toString() const {
    return "Chain Link " + std::to_string(linkNumber) + ": " + effect.name;
}

}  // namespace quorvane
