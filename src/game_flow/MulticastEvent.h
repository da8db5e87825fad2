#pragma once
// MulticastEvent: the ordered handlers of one named event.

#include "game_flow/EventHandler.h"

#include <cstddef>
#include <vector>

class MulticastEvent {
public:
    // Appends; the same handler registered twice is called twice.
    void Add(const EventHandler& handler);
    // Removes the last registration equal to `handler`; an unknown handler is ignored.
    void Remove(const EventHandler& handler);

    const std::vector<EventHandler>& handlers() const { return handlers_; }
    bool empty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<EventHandler> handlers_;
};
