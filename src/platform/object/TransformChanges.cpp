/*
 * Keeps the journal as a vector of pointers in which an entry's own journalAt_ holds its position,
 * or -1 when it is out, so adding, removing and taking the last one need no search.
 */
#include "platform/object/TransformChanges.h"

#include "platform/object/Transform.h"

namespace engine {

namespace {
constexpr std::size_t kExpectedJournal = 1024;
}

void TransformChanges::SetJournaling(bool on) {
    journaling_ = on;
    if (on) {
        journal_.reserve(kExpectedJournal);
        return;
    }
    for (Transform* t : journal_) t->journalAt_ = -1;
    journal_.clear();
}

void TransformChanges::Add(Transform& t) {
    t.journalAt_ = static_cast<std::int32_t>(journal_.size());
    journal_.push_back(&t);
}

// Swap-removal: the journal is a set, its order carries nothing.
void TransformChanges::Remove(Transform& t) {
    const auto at = static_cast<std::size_t>(t.journalAt_);
    Transform* last = journal_.back();
    journal_[at] = last;
    last->journalAt_ = static_cast<std::int32_t>(at);
    journal_.pop_back();
    // Comes last because t may itself be the last entry, whose index was written just above.
    t.journalAt_ = -1;
}

Transform& TransformChanges::TakeLast() {
    Transform* t = journal_.back();
    journal_.pop_back();
    t->journalAt_ = -1;
    return *t;
}

}  // namespace engine
