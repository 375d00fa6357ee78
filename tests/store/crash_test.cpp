// Kills a writer process at random moments, many times, and checks after
// every kill that both tables open and hold one whole committed state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/data_dir.hpp"
#include "store/journal.hpp"
#include "test_support.hpp"

using namespace ber::store;

namespace {

// Records in a.dbf before the first commit of the writer; the size expected after each kill is
// counted from here.
constexpr int kBase = 50;

// Builds the state for n = 0: a.dbf with kBase zero records, b.dbf with its single record at 0,
// d.dbf empty. The DataDir goes out of scope on return, so the writer process can open the
// directory.
void make_tables(const std::filesystem::path& dir) {
    DataDir d(dir);
    DbfTable& a = d.create_table("a.dbf", DbfTable::empty_image({{"VAL", FieldType::Numeric, 8, 0},
                                                                 {"PAD", FieldType::Character, 40, 0}}));
    for (int i = 0; i < kBase; ++i) a.set_number(a.append(), "val", 0);
    DbfTable& b = d.create_table("b.dbf", DbfTable::empty_image({{"VAL", FieldType::Numeric, 8, 0},
                                                                 {"NOTE", FieldType::Character, 30, 0}}));
    b.set_number(b.append(), "val", 0);
    d.create_table("d.dbf", DbfTable::empty_image({{"VAL", FieldType::Numeric, 8, 0}, {"PAD", FieldType::Character, 60, 0}}));
    d.commit();
}

}  // namespace

TEST(CrashSafety, KilledWriterLeavesOneWholeCommittedState) {
    ber::test::TempDir dir;
    make_tables(dir.path());
    // A fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> delay_us(200, 20000);
    double last = 0;
    int recovered = 0;
    const int kRounds = 150;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer's standard output becomes the pipe, so its "ready" line reaches the test.
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(CRASH_WRITER, CRASH_WRITER, dir.path().c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails.
            _exit(127);
        }
        // With the parent's write end closed, the read below returns 0 if the writer dies early,
        // instead of waiting forever.
        close(fds[1]);
        // Start the clock once the writer has committed for the first time, so
        // a slow start (sanitizers) does not swallow the interval.
        char ready[8] = {};
        ASSERT_GT(read(fds[0], ready, sizeof ready - 1), 0) << "the writer did not start";
        close(fds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting here makes sure the writer is gone, and its hold on the directory with it,
        // before the directory is opened again.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

        DataDir d(dir.path());  // recovers an interrupted commit
        recovered += d.recovered() ? 1 : 0;
        const DbfTable& a = d.table("a.dbf");
        const DbfTable& b = d.table("b.dbf");
        ASSERT_NO_THROW(a.validate());
        ASSERT_NO_THROW(b.validate());
        const DbfTable& t = d.table("d.dbf");
        ASSERT_NO_THROW(t.validate());
        // The number in b.dbf is the commit the directory stands at; all other contents are worked
        // out from it.
        const double n = b.number(0, "val");
        ASSERT_GE(n, last) << "a committed state was lost";
        // The last odd number up to n: 7 gives 7 and 8 gives 7. For n = 0 it is -1, which the max
        // below turns into the starting 0.
        const long odd = static_cast<long>(n) % 2 == 1 ? static_cast<long>(n) : static_cast<long>(n) - 1;
        // One record is added per odd commit: both n = 7 and n = 8 give 50 + 4 = 54.
        ASSERT_EQ(a.size(), static_cast<std::size_t>(kBase + (static_cast<long>(n) + 1) / 2)) << "round " << round;
        for (std::size_t r = 0; r < a.size(); ++r)
            ASSERT_EQ(a.number(r, "val"), std::max(0L, odd)) << "round " << round << " record " << r;
        ASSERT_EQ(std::filesystem::file_size(dir / "a.dbf"), a.image().size() + 1) << "header and file size agree";
        // Each even commit adds 200 records, so n = 7 gives 600: records 0 to 199 hold 2, the next
        // 200 hold 4, the last 200 hold 6.
        ASSERT_EQ(t.size(), static_cast<std::size_t>(200 * (static_cast<long>(n) / 2))) << "round " << round;
        for (std::size_t r = 0; r < t.size(); ++r)
            ASSERT_EQ(t.number(r, "val"), 2.0 * static_cast<double>(r / 200 + 1)) << "round " << round << " record " << r;
        ASSERT_EQ(std::filesystem::file_size(dir / "d.dbf"), t.image().size() + 1) << "header and file size agree";
        // The writer first creates c.dbf in commit 3 and replaces it at each multiple of 3, so at
        // n = 8 it holds 6.
        if (n >= 3) {
            const DbfTable& c = d.table("c.dbf");
            ASSERT_EQ(c.size(), 1u);
            ASSERT_EQ(c.number(0, "val"), 3 * std::floor(n / 3)) << "round " << round;
        }
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            ASSERT_NE(e.path().filename().string().rfind(kStagedPrefix, 0), 0u) << "staged file left behind";
        last = n;
    }
    // Each writer commits once before it can be killed, so the rounds alone bring last to 150; a
    // higher number shows commits made during the timed intervals.
    EXPECT_GT(last, kRounds) << "the writer made progress";
    std::printf("commits: %.0f, kills: %d, interrupted commits finished at opening: %d\n", last, kRounds, recovered);
}
