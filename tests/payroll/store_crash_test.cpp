// Kills a process in the middle of storing a month, many times, and checks
// that the employer opens afterwards and that storing the month again gives
// exactly the result of an uninterrupted store.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "payroll_fixture.hpp"

using namespace ber;
using test::Ceg;

namespace {

std::vector<std::string> live_rows(const std::filesystem::path& dir, const std::string& name) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(dir / name)) return out;
    const auto t = store::DbfTable::load(dir / name);
    t.validate();
    for (auto r : t.live()) {
        std::string row;
        for (const auto& f : t.fields()) row += t.as_text(r, f) + "|";
        out.push_back(row);
    }
    return out;
}

void staff(Ceg& ceg) {
    const int premium = ceg.katalogus("Prémium", "0110001010100000000001", "25000");
    const char* ids[] = {"8000000008", "8000000016", "8000000024", "8000000032", "8000000040"};
    double wage = 300000;
    for (const char* id : ids) {
        auto d = Ceg::havi(id, wage);
        if (wage > 400000) d.bankszamla = "11773016-00000000-00000000";
        const auto rec = ceg.dolgozo(d);
        employees::modifier_add(ceg.dir(), id, 1, premium);
        (void)rec;
        wage += 55000;
    }
}

shell::EmployerContext open_ctx(const std::filesystem::path& work, const std::filesystem::path& data, Messenger& msg) {
    shell::EmployerContext ctx;
    ctx.munka_konyvtar = work;
    ctx.adat_konyvtar = data;
    ctx.ev_rovid = "26";
    shell::file_nyitasok(ctx, msg);
    return ctx;
}

// The stored month as its blocks, each the text of its live rows, and the
// tax ids they belong to.
std::vector<std::string> block_texts(const std::filesystem::path& dir, std::vector<std::string>* ids = nullptr) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(dir / "ber2601p.dbf")) return out;
    const auto t = store::DbfTable::load(dir / "ber2601p.dbf");
    for (const auto& b : payroll::blokkok(t)) {
        std::string text;
        for (auto r : b.rekordok)
            for (const auto& f : t.fields()) text += t.as_text(r, f) + "|";
        out.push_back(text);
        if (ids) ids->push_back(b.adojel);
    }
    return out;
}

}  // namespace

TEST(PayrollCrashSafety, KilledStoreThenStoreAgainEqualsAnUninterruptedStore) {
    // The reference: the same employer stored once, without interruption.
    Ceg ref;
    staff(ref);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(payroll::havi_futas(ref.ctx, ref.msg, 1).tarolt, 5);
    // Kills are spread over about three passes of this build's speed (a
    // pass of the writer below is six commits: about six times this).
    const auto pass_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const auto ref_month = live_rows(ref.ctx.adat_konyvtar, "ber2601p.dbf");
    const auto ref_year = live_rows(ref.ctx.adat_konyvtar, "tb26.dbf");
    ASSERT_EQ(ref_year.size(), 5u);
    const auto ref_blocks = block_texts(ref.ctx.adat_konyvtar);
    const auto ref_size = std::filesystem::file_size(ref.ctx.adat_konyvtar / "ber2601p.dbf");

    Ceg ceg;
    staff(ceg);
    const auto work = ceg.work.path();
    const auto data = ceg.ctx.adat_konyvtar;
    ceg.ctx.data.reset();  // the lock goes to the writer process

    std::mt19937 rng(20261215);
    std::uniform_int_distribution<long> delay_us(100, std::max<long>(3000, 12 * pass_us.count()));
    int killed_in_flight = 0, interrupted = 0, rolled_forward = 0;
    for (int round = 0; round < 60; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            RecordingMessenger quiet(true);
            try {
                auto ctx = open_ctx(work, data, quiet);
                const char go = 1;
                if (write(ready[1], &go, 1) != 1) _exit(4);
                // Stores the month again and again: each employee twice in a
                // commit of his own as the payroll screen does (the month
                // file is packed once the replaced blocks outnumber the
                // live ones), then the whole month in one run, which packs it.
                const auto& sz = ctx.data->table("szemely.dbf");
                for (;;) {
                    for (int twice = 0; twice < 2; ++twice)
                        for (const auto rec : sz.live()) {
                            payroll::Szamfejtes s(ctx, quiet);
                            s.honap(1);
                            s.megnyitas(rec);
                            s.rogzites();
                        }
                    payroll::havi_futas(ctx, quiet, 1);
                }
            } catch (...) {
            }
            _exit(3);
        }
        // The delay counts from the moment the writer has opened the
        // employer, so that the kills land among the stores however slow
        // the build is.
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
        ++killed_in_flight;

        RecordingMessenger msg(true);
        auto ctx = open_ctx(work, data, msg);
        // Every table reads back whole before anything else happens.
        std::vector<std::string> before;
        EXPECT_NO_THROW(before = live_rows(data, "ber2601p.dbf"));
        EXPECT_NO_THROW(live_rows(data, "tb26.dbf"));
        if (before != ref_month) ++interrupted;  // killed between or inside the stores of a pass
        if (ctx.data->recovered()) ++rolled_forward;
        // Every store was wholly done or not at all: each block is one of
        // the reference's whole, each person has one block at most, and
        // the yearly table has a record for exactly the people with a block.
        std::vector<std::string> with_block;
        for (const auto& b : block_texts(data, &with_block))
            EXPECT_NE(std::find(ref_blocks.begin(), ref_blocks.end(), b), ref_blocks.end()) << "round " << round;
        std::vector<std::string> with_record;
        if (std::filesystem::exists(data / "tb26.dbf")) {
            const auto tb = store::DbfTable::load(data / "tb26.dbf");
            for (auto r : tb.live()) with_record.push_back(tb.text(r, "adojel"));
        }
        std::sort(with_block.begin(), with_block.end());
        std::sort(with_record.begin(), with_record.end());
        EXPECT_EQ(std::adjacent_find(with_block.begin(), with_block.end()), with_block.end()) << "round " << round;
        EXPECT_EQ(with_block, with_record) << "round " << round;
        const auto r = payroll::havi_futas(ctx, msg, 1);
        ASSERT_TRUE(r.elutasitva.empty()) << r.elutasitva.front().second;
        ctx.data.reset();
        ASSERT_EQ(live_rows(data, "ber2601p.dbf"), ref_month) << "round " << round;
        ASSERT_EQ(live_rows(data, "tb26.dbf"), ref_year) << "round " << round;
        // A run again leaves the month file as large as the first run did.
        ASSERT_EQ(std::filesystem::file_size(data / "ber2601p.dbf"), ref_size) << "round " << round;
    }
    EXPECT_EQ(killed_in_flight, 60);
    EXPECT_GT(interrupted + rolled_forward, 5) << "the kills must land in the middle of storing";
    std::cout << "killed mid-pass " << interrupted << " times, " << rolled_forward << " commits rolled forward\n";
}
