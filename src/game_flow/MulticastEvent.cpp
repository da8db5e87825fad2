#include "game_flow/MulticastEvent.h"

#include <algorithm>

void MulticastEvent::Add(const EventHandler& handler) {
    if (!handler) return;
    // Handlers whose objects were destroyed without unregistering would otherwise pile up.
    std::erase_if(handlers_, [](const EventHandler& h) { return !h.IsAlive(); });
    handlers_.push_back(handler);
}

void MulticastEvent::Remove(const EventHandler& handler) {
    const auto found = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (found != handlers_.rend()) handlers_.erase(std::next(found).base());
}
