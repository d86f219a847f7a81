#pragma once

#include <vector>

#include "chain/chain_link.h"

namespace quorvane {

// The links put on the chain of one response window, oldest first.
struct Chain {
    std::vector<ChainLink> links;

    // A new list of the same links, newest first: the order in which they resolve.
    std::vector<ChainLink> resolutionOrder() const { return {links.rbegin(), links.rend()}; }
    bool isEmpty() const { return links.empty(); }
};

}  // namespace quorvane
