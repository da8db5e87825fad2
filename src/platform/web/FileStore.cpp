/*
 * Keeps a key-value table in memory and saves it as one file: a magic, an entry count, tagged
 * entries and a checksum. Open runs Load, which decodes the file into values_ or has KeepAside
 * move an unusable one out of the way. Reads and writes then touch only values_, and nothing
 * reaches the disk until DoFlush encodes the whole table, swaps the file in and calls persist_.
 */
#include "platform/web/FileStore.h"

#include "platform/core/Log.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kMagic = "LANESKV1";
// The tags are stored in the file, so changing their values would make existing saves unreadable.
constexpr std::uint8_t kIntTag = 0;
constexpr std::uint8_t kStringTag = 1;
constexpr std::size_t kChecksumSize = 4;

std::uint32_t Fnv1a(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the hash between platforms.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

void PutU32(std::string& out, std::uint32_t value) {
    // Lowest byte first whatever the host's order: 258 is written as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Reads little-endian fields off the front of a byte range; any read past the end fails it.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool U8(std::uint8_t& value) {
        if (bytes_.empty()) return false;
        value = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return true;
    }
    bool U32(std::uint32_t& value) {
        if (bytes_.size() < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[i])) << (8 * i);
        bytes_.remove_prefix(4);
        return true;
    }
    // The text is a view into the source bytes and must not outlive them. A failed read may
    // already have consumed the length, so stop reading after a failure.
    bool Text(std::string_view& text) {
        std::uint32_t size = 0;
        if (!U32(size) || bytes_.size() < size) return false;
        text = bytes_.substr(0, size);
        bytes_.remove_prefix(size);
        return true;
    }
    bool done() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

// Gives nullopt only when the file cannot be opened; an empty file yields an empty string, which
// Decode rejects.
std::optional<std::string> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// An empty table takes 16 bytes: 8 of magic, 4 of count and 4 of checksum. An integer under the
// key "a" adds 10: 4 + 1 for the key, 1 for the tag and 4 for the value.
std::string FileStore::Encode(const detail::ValueTable& values) {
    std::string out(kMagic);
    PutU32(out, static_cast<std::uint32_t>(values.Size()));
    for (const auto& [key, value] : values.Entries()) {
        PutText(out, key);
        if (const auto* number = std::get_if<int32_t>(&value)) {
            out.push_back(static_cast<char>(kIntTag));
            // Negative numbers travel as their unsigned bit pattern, and Decode casts them back:
            // -1 is stored as four 0xff bytes.
            PutU32(out, static_cast<std::uint32_t>(*number));
        } else {
            out.push_back(static_cast<char>(kStringTag));
            PutText(out, std::get<std::string>(value));
        }
    }
    // The hash is computed before PutU32 appends to the string, so it covers everything from the
    // magic to the last entry but not itself.
    PutU32(out, Fnv1a(out));
    return out;
}

std::optional<detail::ValueTable> FileStore::Decode(std::string_view bytes, std::string& problem) {
    // This minimum of 16 bytes is what lets the checksum and count reads below ignore U32's
    // result.
    if (bytes.size() < kMagic.size() + 4 + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic) {
        problem = "it does not start as a Lanes save";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - kChecksumSize);
    std::uint32_t stored = 0;
    Reader(bytes.substr(body.size())).U32(stored);
    if (stored != Fnv1a(body)) {
        problem = "its checksum does not match (the file is truncated or damaged)";
        return std::nullopt;
    }
    Reader reader(body.substr(kMagic.size()));
    std::uint32_t count = 0;
    reader.U32(count);
    detail::ValueTable values;
    // The count comes from the file, so nothing is reserved from it; a count that is too high ends
    // at the first entry that cannot be read.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view key;
        std::uint8_t tag = 0;
        if (!reader.Text(key) || !reader.U8(tag)) {
            problem = "an entry is cut short";
            return std::nullopt;
        }
        if (tag == kIntTag) {
            std::uint32_t number = 0;
            if (!reader.U32(number)) {
                problem = "an entry is cut short";
                return std::nullopt;
            }
            values.SetInt(key, static_cast<int32_t>(number));
        } else if (std::string_view text; tag == kStringTag && reader.Text(text)) {
            values.SetString(key, text);
        } else {
            problem = "an entry has an unknown type or is cut short";
            return std::nullopt;
        }
    }
    // Leftover bytes mean the count and the entries disagree, so the whole table is refused.
    if (!reader.done()) {
        problem = "bytes follow the last entry";
        return std::nullopt;
    }
    return values;
}

std::unique_ptr<FileStore> FileStore::Open(std::optional<std::filesystem::path> file, Persist persist) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<FileStore> store(new FileStore(std::move(file), std::move(persist)));
    store->Load();
    return store;
}

FileStore::FileStore(std::optional<std::filesystem::path> file, Persist persist)
    : file_(std::move(file)), persist_(std::move(persist)) {}

void FileStore::Load() {
    if (!file_) {
        Log::Warning("save: no storage here; progress is kept until the game is closed and then lost");
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(*file_, error)) {
        // DoFlush does not create folders, so this is done here. A failure is not reported now but
        // shows up when the first flush cannot write.
        std::filesystem::create_directories(file_->parent_path(), error);
        Log::Info("save: no save at {} yet; starting a new one", file_->string());
        return;
    }
    const std::optional<std::string> bytes = ReadAll(*file_);
    // This reason stands when the file could not be opened; Decode replaces it with its own.
    std::string problem = "it cannot be read";
    std::optional<detail::ValueTable> values = bytes ? Decode(*bytes, problem) : std::nullopt;
    if (values) {
        // values_ is set only from a complete decode, so a damaged save never leaves half its
        // entries behind.
        values_ = std::move(*values);
        return;
    }
    KeepAside(problem);
}

void FileStore::KeepAside(const std::string& problem) {
    std::error_code error;
    // Takes the first free number, so earlier rejects are kept: with save.kv.bad-1 present, the
    // next becomes save.kv.bad-2.
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = *file_;
        aside += ".bad-" + std::to_string(n);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(*file_, aside, error);
        if (!error) {
            keptAside_ = aside;
            Log::Warning("save: {} is not a usable save ({}); kept it as {} and started a new save", file_->string(),
                         problem, aside.filename().string());
            return;
        }
        // A failed rename ends the search at once, leaving its error for the warning below.
        break;
    }
    Log::Warning("save: {} is not a usable save ({}) and cannot be moved aside ({}); a new save will replace it",
                 file_->string(), problem, error.message());
}

int32_t FileStore::DoGetInt(std::string_view key, int32_t defaultValue) const {
    return values_.ReadInt(key, defaultValue);
}

void FileStore::DoSetInt(std::string_view key, int32_t value) { values_.SetInt(key, value); }

std::string FileStore::DoGetString(std::string_view key, std::string_view defaultValue) const {
    return values_.ReadString(key, defaultValue);
}

void FileStore::DoSetString(std::string_view key, std::string_view value) { values_.SetString(key, value); }

bool FileStore::DoHasKey(std::string_view key) const { return values_.Find(key) != nullptr; }

void FileStore::DoDeleteKey(std::string_view key) { values_.Erase(key); }

void FileStore::DoDeleteAll() { values_.Clear(); }

bool FileStore::DoFlush() {
    if (!file_) {
        Log::Error("save: not saved, there is no storage here (a private window?); progress ends with the game");
        return false;
    }
    std::filesystem::path next = *file_;
    // The side file sits in the same folder, so the rename stays within one file system.
    next += ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        const std::string bytes = Encode(values_);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so a write error shows in the stream state before the old
        // save is replaced. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            Log::Error("save: cannot write {}; the progress since the last save is not kept yet", next.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(next, *file_, error);
    if (error) {
        Log::Error("save: cannot replace {} ({}); the progress since the last save is not kept yet", file_->string(),
                   error.message());
        return false;
    }
    // The new file is already in place here, so false means only that the further copy failed. The
    // values stay in memory, and the next flush writes them all again.
    if (persist_ && !persist_()) {
        Log::Error("save: written to {} but the browser's storage did not take it; will retry on the next save",
                   file_->string());
        return false;
    }
    return true;
}

}  // namespace engine
