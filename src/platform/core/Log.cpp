/*
 * Sends each accepted line to stderr and then to the registered sinks in the order they were
 * added. All of it works on one process-wide state: the sinks, the level threshold and the console
 * switch. A LogCapture is a sink with a lifetime: it registers itself, copies what it hears and
 * undoes its changes when destroyed.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

struct SinkEntry {
    Log::SinkId id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    Log::SinkId nextId = 1;
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Emit tests this too, to save the formatting; direct callers of Write meet the test only
    // here.
    if (level < s.minLevel) return;
    if (s.console) {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
    }
    // A sink may remove itself while being called; iterate over a stable count.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        s.sinks[i].sink(level, message);
    }
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& s = State();
    // Ids count up from 1, so removing a sink does not hand its id to the next one.
    const SinkId id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(SinkId id) {
    auto& sinks = State().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }
void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

LogCapture::LogCapture(bool muteConsole) {
    // Only the capture that turned the console off turns it on again, so an inner capture leaves
    // an outer one's mute in place.
    if (muteConsole && State().console) {
        State().console = false;
        restoreConsole_ = true;
    }
    // The sink holds `this`, hence the deleted copies and the removal in the destructor.
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        entries_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
    if (restoreConsole_) State().console = true;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& e : entries_) n += e.level == level ? 1 : 0;
    return n;
}

int LogCapture::CountContaining(std::string_view needle) const {
    int n = 0;
    for (const auto& e : entries_) n += e.text.find(needle) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine
