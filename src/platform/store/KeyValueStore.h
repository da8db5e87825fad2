#pragma once
// KeyValueStore: the persistent preferences the game saves its progress in (ints and strings).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A key holds one value of one type. Reading it as the other type is logged once: a text that
// holds a whole number reads as that number; any other text, and a number read as text, give the
// default. Writing the key again replaces both value and type. Writes are pending until Flush makes them durable.
// NOTE: not thread-safe; the game calls it from the main thread only.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const { return DoGetInt(key, defaultValue); }
    void SetInt(std::string_view key, int32_t value) { DoSetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const {
        return DoGetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) { DoSetString(key, value); }
    bool HasKey(std::string_view key) const { return DoHasKey(key); }
    void DeleteKey(std::string_view key) { DoDeleteKey(key); }
    void DeleteAll() { DoDeleteAll(); }
    // True when everything written before the call is durable. False (and an error in the log)
    // when it could not be made so; the writes then stay pending and the next Flush retries them.
    bool Flush() { return DoFlush(); }
    // Empty, unless writes are pending that a flush already failed to make durable: then what
    // was lost and why, for the player to hear at exit.
    std::string UnsavedChanges() const { return DoUnsavedChanges(); }

protected:
    KeyValueStore() = default;

private:
    // Non-virtual public calls keep the default arguments in one place.
    virtual int32_t DoGetInt(std::string_view key, int32_t defaultValue) const = 0;
    virtual void DoSetInt(std::string_view key, int32_t value) = 0;
    virtual std::string DoGetString(std::string_view key, std::string_view defaultValue) const = 0;
    virtual void DoSetString(std::string_view key, std::string_view value) = 0;
    virtual bool DoHasKey(std::string_view key) const = 0;
    virtual void DoDeleteKey(std::string_view key) = 0;
    virtual void DoDeleteAll() = 0;
    virtual bool DoFlush() = 0;
    virtual std::string DoUnsavedChanges() const { return {}; }
};

}  // namespace engine
