#pragma once

namespace quorvane {

struct Chain;
struct ChainLink;
struct ResponseWindow;

// What a chain manager tells the one object that runs its windows, given to the manager at its
// construction. Every report runs inside the operation that causes it. Each default does nothing.
class ChainWindowObserver {
public:
    ChainWindowObserver() = default;
    ChainWindowObserver(const ChainWindowObserver&) = delete;
    ChainWindowObserver& operator=(const ChainWindowObserver&) = delete;
    virtual ~ChainWindowObserver() = default;

    virtual void windowOpened(const ResponseWindow& /*window*/) {}
    virtual void windowClosed() {}
    // Both seats passed on a chain: it resolves now, newest link first.
    virtual void chainResolving(const Chain& /*chain*/) {}
    // A link of the resolving chain that is not negated, to carry out.
    virtual void resolveLink(const ChainLink& /*link*/) {}
};

}  // namespace quorvane
