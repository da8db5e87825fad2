#pragma once
// Log: the platform log. Every diagnostic of the engine and the game goes here, never to the player.

#include <fmt/format.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = int;

    static void Write(LogLevel level, std::string_view message);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Debug, f, std::forward<A>(a)...); }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Info, f, std::forward<A>(a)...); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Warning, f, std::forward<A>(a)...); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Emit(LogLevel::Error, f, std::forward<A>(a)...); }

    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);

    // Lines below this level are dropped before formatting reaches any sink.
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // The console sink (stderr); tools that print reports on stdout keep it, tests may mute it.
    static void SetConsoleEnabled(bool enabled);

private:
    template <class... A>
    static void Emit(LogLevel level, fmt::format_string<A...> f, A&&... a) {
        if (level < MinLevel()) return;
        fmt::memory_buffer line;  // room on the stack: a line of a few hundred characters allocates nothing
        fmt::format_to(std::back_inserter(line), f, std::forward<A>(a)...);
        Write(level, std::string_view(line.data(), line.size()));
    }
};

// Records every line logged while it lives; tests read what was said.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool muteConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return entries_; }
    int Count(LogLevel level) const;
    int CountContaining(std::string_view needle) const;
    bool Contains(std::string_view needle) const { return CountContaining(needle) > 0; }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    Log::SinkId id_ = 0;
    bool restoreConsole_ = false;
};

}  // namespace engine
