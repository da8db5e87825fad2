// What survives closing, failed flushes and a process killed at any moment.

#include "RawDatabase.h"
#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/sqlite/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

namespace engine {
namespace {

using testing::RawDatabase;
using testing::TempFolder;

class SqliteStoreDurabilityTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(file, std::chrono::milliseconds(0)); }

    TempFolder folder;
    std::filesystem::path file = folder / SqliteStore::kFileName;
};

TEST_F(SqliteStoreDurabilityTest, ReopenSeesExactlyWhatWasFlushed) {
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("kept", 1);
        store->SetString("deleted later", "x");
        store->SetInt("overwritten later", 3);
        store->SetString("removed", "gone");
        store->DeleteKey("removed");
        ASSERT_TRUE(store->Flush());
        // None of these reach the disk: no flush follows.
        store->SetString("overwritten later", "new type");
        store->DeleteKey("deleted later");
        store->SetInt("added later", 4);
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("kept"), 1);
    EXPECT_EQ(store->GetString("deleted later"), "x");
    EXPECT_EQ(store->GetInt("overwritten later"), 3);
    EXPECT_EQ(store->GetString("overwritten later", "-"), "-");
    EXPECT_FALSE(store->HasKey("added later"));
    EXPECT_FALSE(store->HasKey("removed"));
}

TEST_F(SqliteStoreDurabilityTest, DeleteAllReachesTheDiskOnlyAtFlush) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetString("b", "x");
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("a"), 1);
        store->DeleteAll();
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

// Another program holding the file makes a flush fail at its start or at its commit.
TEST_F(SqliteStoreDurabilityTest, FailedFlushKeepsChangesPendingForTheNextFlush) {
    struct Lock {
        const char* name;
        const char* sql;
    };
    const Lock locks[] = {
        {"another writer (fails at the start)", "BEGIN IMMEDIATE"},
        {"a reader (fails at the commit)", "BEGIN; SELECT count(*) FROM kv"},
    };
    for (const Lock& lock : locks) {
        SCOPED_TRACE(lock.name);
        {
            auto store = Open();
            store->DeleteAll();
            store->SetInt("old", 1);
            ASSERT_TRUE(store->Flush());

            store->SetInt("new", 2);
            store->DeleteKey("old");
            {
                RawDatabase other(file);
                other.Exec(lock.sql);
                LogCapture log;
                EXPECT_FALSE(store->Flush());
                EXPECT_EQ(log.Count(LogLevel::Error), 1);
                EXPECT_TRUE(log.Contains(file.string()));
                EXPECT_EQ(store->GetInt("new"), 2);
                other.Exec("ROLLBACK");
            }
            {
                auto peek = Open();  // what the disk holds now: the failed flush left no trace
                EXPECT_EQ(peek->GetInt("old"), 1);
                EXPECT_FALSE(peek->HasKey("new"));
            }
            EXPECT_TRUE(store->Flush());
        }
        auto store = Open();
        EXPECT_EQ(store->GetInt("new"), 2);
        EXPECT_FALSE(store->HasKey("old"));
    }
}

std::string KeyOf(const char* prefix, int i) { return prefix + std::to_string(i); }

TEST_F(SqliteStoreDurabilityTest, KilledProcessKeepsFlushedWritesAndLosesTheRest) {
    constexpr int kKeys = 40;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        for (int i = 0; i < kKeys; ++i) {
            store->SetInt(KeyOf("int", i), i * 7 - 100);
            store->SetString(KeyOf("text", i), "value " + std::to_string(i));
        }
        if (!store->Flush()) _exit(2);
        for (int i = 0; i < kKeys; ++i) {
            store->SetInt(KeyOf("int", i), -1);
            store->DeleteKey(KeyOf("text", i));
            store->SetInt(KeyOf("unflushed", i), i);
        }
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    LogCapture log;
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(store->GetInt(KeyOf("int", i)), i * 7 - 100);
        EXPECT_EQ(store->GetString(KeyOf("text", i)), "value " + std::to_string(i));
        EXPECT_FALSE(store->HasKey(KeyOf("unflushed", i)));
    }
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Kills and reaps a child a failed assertion left running.
struct ChildGuard {
    pid_t pid = 0;
    ~ChildGuard() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

bool ReadInt(int fd, int32_t& value) {
    auto* bytes = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = read(fd, bytes + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

std::string BulkText(int32_t batch) { return std::string(64 * 1024, static_cast<char>('a' + batch % 26)); }

// Each batch sets every key to the batch number, moves a marker key and flushes, so any state the
// disk holds after a kill shows whether batches landed whole.
[[noreturn]] void FlushBatchesForever(const std::filesystem::path& file, int ackFd) {
    constexpr int kKeys = 24;
    auto store = SqliteStore::Open(file, std::chrono::milliseconds(0));
    int32_t batch = store->GetInt("batch");
    const int32_t last = batch + 100000;  // the parent kills us long before; never loop forever
    while (++batch < last) {
        for (int i = 0; i < kKeys; ++i) store->SetInt(KeyOf("k", i), batch);
        store->SetString("label", "batch " + std::to_string(batch));
        store->SetString("bulk", BulkText(batch));  // spreads a flush over many pages
        store->DeleteKey(KeyOf("marker", batch - 1));
        store->SetInt(KeyOf("marker", batch), batch);
        store->SetInt("batch", batch);
        if (!store->Flush()) _exit(2);
        if (write(ackFd, &batch, sizeof batch) != sizeof batch) _exit(4);
    }
    _exit(3);
}

TEST_F(SqliteStoreDurabilityTest, KilledInTheMiddleOfFlushesLeavesTheLastWholeBatch) {
    constexpr int kKeys = 24;
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2] = {-1, -1};
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(pipeFds[0]);
            FlushBatchesForever(file, pipeFds[1]);
        }
        close(pipeFds[1]);
        ChildGuard guard{child};
        // Vary how far the child gets, then kill it at a random point of its flush cycle: an ack
        // always wakes us at the same point of the next flush, so we wait a random fraction of the
        // last cycle first. Only where the kill lands depends on this, never whether the test passes.
        const int acksBeforeKill = 2 + round * 3;
        int32_t acked = 0;
        auto lastAck = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration cycle{};
        for (int i = 0; i < acksBeforeKill; ++i) {
            ASSERT_TRUE(ReadInt(pipeFds[0], acked)) << "child stopped early";
            const auto now = std::chrono::steady_clock::now();
            cycle = now - lastAck;
            lastAck = now;
        }
        const auto killAt = lastAck + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          cycle * fraction(random));
        while (std::chrono::steady_clock::now() < killAt) {
        }
        kill(child, SIGKILL);
        for (int32_t more = 0; ReadInt(pipeFds[0], more);) acked = more;  // acks written before the kill
        close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        LogCapture log;
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(log.Entries().size(), 0u) << log.Entries().front().text;
        const int32_t batch = store->GetInt("batch");
        // Every acknowledged flush is durable; at most one more finished before its ack was sent.
        EXPECT_GE(batch, acked);
        EXPECT_LE(batch, acked + 1);
        for (int i = 0; i < kKeys; ++i) EXPECT_EQ(store->GetInt(KeyOf("k", i)), batch) << "key " << i;
        EXPECT_EQ(store->GetString("label"), "batch " + std::to_string(batch));
        EXPECT_EQ(store->GetString("bulk"), BulkText(batch));
        EXPECT_EQ(store->GetInt(KeyOf("marker", batch)), batch);
        EXPECT_FALSE(store->HasKey(KeyOf("marker", batch - 1)));
        EXPECT_FALSE(store->HasKey(KeyOf("marker", batch + 1)));
    }
}

}  // namespace
}  // namespace engine
