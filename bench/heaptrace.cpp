// Heap trace: plays a pilot's first minutes as PilotRun does (the best pilot, seed 1, five minutes)
// and prints a backtrace of every heap call made in a running frame, to find what a quiet frame
// still allocates; last, the count of effects that started over a copy still showing (the effect
// pool was short).
//   bench_heaptrace [segments|menu] [SEED [SKILL [MINUTES]]]
//   segments: the running frames that lay a segment; menu: the frames out of a run; otherwise the
//   running frames that lay none
// A sweep over seeds and skills: scripts/heaptrace-sweep.sh.
// Symbols: pipe the output through c++filt (the build links it with -rdynamic and without PIE).
#include "PilotSession.h"

#include "platform/core/Log.h"
#include "util/EffectPool.h"

#include <execinfo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kDepth = 28;
constexpr int kMaxTraced = 4096;

// NOTE: fixed storage: the tracer itself must not allocate while it records.
bool g_tracing = false;
int g_calls = 0;
void* g_stacks[kMaxTraced][kDepth];
int g_depths[kMaxTraced];
std::size_t g_sizes[kMaxTraced];

void* Allocate(std::size_t size) {
    if (g_tracing) {
        if (g_calls < kMaxTraced) {
            g_tracing = false;  // backtrace may allocate on its first call
            g_depths[g_calls] = backtrace(g_stacks[g_calls], kDepth);
            g_sizes[g_calls] = size;
            g_tracing = true;
        }
        ++g_calls;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void PrintFrame(int frame, bool laid) {
    std::fprintf(stderr, "=== frame %d%s: %d heap calls\n", frame, laid ? " (lays a segment)" : "", g_calls);
    for (int i = 0; i < g_calls && i < kMaxTraced; ++i) {
        std::fprintf(stderr, "--- call %d, %zu bytes\n", i, g_sizes[i]);
        std::fflush(stderr);
        backtrace_symbols_fd(g_stacks[i], g_depths[i], 2);
    }
}

}  // namespace

// NOTE: the aligned forms keep the library's own, which use malloc and free as these do.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    int arg = 1;
    enum class Kind { quiet, segment, menu };
    Kind kind = Kind::quiet;
    if (argc > arg && std::strcmp(argv[arg], "segments") == 0) kind = Kind::segment;
    if (argc > arg && std::strcmp(argv[arg], "menu") == 0) kind = Kind::menu;
    if (kind != Kind::quiet) ++arg;
    const auto seed = static_cast<std::uint32_t>(argc > arg ? std::strtoul(argv[arg], nullptr, 10) : 1);
    const char* skill = argc > arg + 1 ? argv[arg + 1] : "best";
    const int minutes = argc > arg + 2 ? std::atoi(argv[arg + 2]) : 5;
    void* warm[4];
    backtrace(warm, 4);  // loads the unwinder now
    engine::Log::SetConsoleEnabled(false);
    pilotbench::Session session(seed, skill, true);
    int traced = 0;
    long calls = 0;
    for (int frame = 0; frame < 60 * 60 * minutes; ++frame) {
        const bool running = session.Running();
        const engine::ObjectHandle newestBefore = pilotbench::NewestSegment();
        g_calls = 0;
        g_tracing = true;
        session.platform->Step();
        g_tracing = false;
        if (g_calls == 0) continue;
        const bool inRun = running && session.Running();
        const bool laid = inRun && pilotbench::NewestSegment() != newestBefore;
        const Kind seen = !inRun ? Kind::menu : laid ? Kind::segment : Kind::quiet;
        if (seen != kind) continue;
        ++traced;
        calls += g_calls;
        PrintFrame(frame, laid);
    }
    const char* kinds[] = {"quiet", "segment", "menu"};
    std::printf("%d %s frames made %ld heap calls; %d effects started over a copy still showing\n", traced,
                kinds[static_cast<int>(kind)], calls, EffectPool::ShortfallCount());
    return 0;
}
