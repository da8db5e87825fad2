#pragma once
// MemoryStore: a KeyValueStore that lives in memory only, for tests and headless bots.

#include "platform/store/KeyValueStore.h"
#include "platform/store/detail/ValueTable.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    MemoryStore() = default;

    // How many times Flush was called; tests check that the game saved when it should.
    int FlushCount() const { return flushCount_; }

private:
    int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override;
    void DoSetInt(std::string_view key, int32_t value) override;
    std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
    void DoSetString(std::string_view key, std::string_view value) override;
    bool DoHasKey(std::string_view key) const override;
    void DoDeleteKey(std::string_view key) override;
    void DoDeleteAll() override;
    bool DoFlush() override;

    detail::ValueTable values_;
    int flushCount_ = 0;
};

}  // namespace engine
