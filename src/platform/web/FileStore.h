#pragma once
// FileStore: the KeyValueStore kept in one small checksummed file, for platforms without SQLite
// (the browser, where the file lives in IndexedDB through emscripten's IDBFS). Portable C++: the
// desktop tests run it through the same contract as the SQLite store.

#include "platform/store/KeyValueStore.h"
#include "platform/store/detail/ValueTable.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Every value lives in memory; Flush writes the whole table to a new file and renames it over the
// old one, then hands it to `persist` (the browser copies the folder into IndexedDB), so a crash
// leaves either the old save or the new one. Destroying the store does not flush.
class FileStore final : public KeyValueStore {
public:
    static constexpr std::string_view kFileName = "save.kv";
    // After the file is written: makes it durable beyond the process; false when it could not.
    using Persist = std::function<bool()>;

    // Always returns a usable store. A missing file starts an empty save; a damaged one, or one
    // that is not a save, is kept aside under a new name and an empty save replaces it. Without
    // `file` (no storage at all) values live in memory only and every Flush fails.
    static std::unique_ptr<FileStore> Open(std::optional<std::filesystem::path> file, Persist persist = {});

    // The bytes a save of `values` is written as, and the values read back from such bytes
    // (nullopt with the reason in `problem` when they are not a whole save).
    static std::string Encode(const detail::ValueTable& values);
    static std::optional<detail::ValueTable> Decode(std::string_view bytes, std::string& problem);

    // False when the store keeps values in memory only.
    bool IsPersistent() const { return file_.has_value(); }
    // Where a damaged save was moved to on opening; empty when none was.
    const std::filesystem::path& KeptAside() const { return keptAside_; }

private:
    FileStore(std::optional<std::filesystem::path> file, Persist persist);
    void Load();
    void KeepAside(const std::string& problem);

    int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override;
    void DoSetInt(std::string_view key, int32_t value) override;
    std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
    void DoSetString(std::string_view key, std::string_view value) override;
    bool DoHasKey(std::string_view key) const override;
    void DoDeleteKey(std::string_view key) override;
    void DoDeleteAll() override;
    bool DoFlush() override;

    std::optional<std::filesystem::path> file_;
    Persist persist_;
    detail::ValueTable values_;
    std::filesystem::path keptAside_;
};

}  // namespace engine
