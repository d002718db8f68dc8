#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "panchang/panchang_workers.h"
#include "panchang_request_fixture.h"

using namespace kelvora;
using namespace std::chrono_literals;

namespace {

PanchangRequest ujjainDay()
{
    return panchangRequestAt(momentOfUtc(2024, 3, 15), 23.18, 75.79, 5h + 30min, true);
}

void waitFor(const std::function<bool()>& condition)
{
    while (!condition()) {
        std::this_thread::yield();
    }
}

} // namespace

// The pool ends from another thread while its one worker runs a part and two wait in the queue: the
// running part ends on the worker, a queued part's caller learns it was dropped and gets it run on
// its own thread, a dropped part whose caller goes away never runs, and a part started on the
// ended pool runs on its caller.
TEST(PanchangWorkerPool, EndingItWithPartsQueuedDropsThemToTheirCallers)
{
    PanchangContext context(ujjainDay());
    auto pool = std::make_shared<PanchangWorkerPool>(1);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> runningStarted = false;
    std::thread::id runningThread;
    PanchangJob running(pool, context, [&](PanchangContext&) {
        runningStarted = true;
        released.wait();
        runningThread = std::this_thread::get_id();
    });
    std::thread::id queuedThread;
    PanchangJob queued(pool, context, [&](PanchangContext&) { queuedThread = std::this_thread::get_id(); });
    std::atomic<bool> forgottenRan = false;
    auto forgotten = std::make_unique<PanchangJob>(pool, context, [&](PanchangContext&) { forgottenRan = true; });
    waitFor([&] { return runningStarted.load(); });

    std::thread ender([&] { pool->end(); });
    waitFor([&] { return !pool->accepting(); });
    EXPECT_EQ(queued.finish(context), PartRun::hereAfterWorkersEnded);
    EXPECT_EQ(queuedThread, std::this_thread::get_id());
    forgotten.reset(); // neither waits nor runs the part
    EXPECT_FALSE(forgottenRan);

    release.set_value();
    EXPECT_EQ(running.finish(context), PartRun::onWorker);
    EXPECT_NE(runningThread, std::this_thread::get_id());
    ender.join();

    bool lateRan = false;
    PanchangJob late(pool, context, [&](PanchangContext&) { lateRan = true; });
    EXPECT_EQ(late.finish(context), PartRun::here);
    EXPECT_TRUE(lateRan);
}

// While its one worker runs a part that waits for two parts queued after it, the caller waiting for
// that part runs the two itself (the later first) rather than sleep: the first part ends, and the
// two report that they ran.
TEST(PanchangWorkerPool, ACallerWaitingForAPartRunsThePartsQueuedMeanwhile)
{
    PanchangContext context(ujjainDay());
    auto pool = std::make_shared<PanchangWorkerPool>(1);
    std::atomic<int> queuedRan = 0;
    std::atomic<bool> workerStarted = false;
    bool sawThemRun = false;
    PanchangJob waiting(pool, context, [&](PanchangContext&) {
        workerStarted = true;
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (queuedRan.load() < 2 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::yield();
        }
        sawThemRun = queuedRan.load() == 2;
    });
    waitFor([&] { return workerStarted.load(); });
    std::vector<std::pair<int, std::thread::id>> ran;
    const auto queuedPart = [&](int n) {
        return [&, n](PanchangContext&) {
            ran.emplace_back(n, std::this_thread::get_id());
            ++queuedRan;
        };
    };
    PanchangJob first(pool, context, queuedPart(1));
    PanchangJob second(pool, context, queuedPart(2));
    EXPECT_EQ(waiting.finish(context), PartRun::onWorker);
    EXPECT_TRUE(sawThemRun);
    const auto here = std::this_thread::get_id();
    EXPECT_EQ(ran, (std::vector<std::pair<int, std::thread::id>> {{2, here}, {1, here}}));
    first.finish(context);
    second.finish(context);
    EXPECT_EQ(queuedRan.load(), 2);
}

// Many parts, the pool ended part way through by another thread and let go by its owner while the
// parts still hold it: each part runs exactly once, on a worker or on its caller, and a failure on a
// worker still reaches the caller.
TEST(PanchangWorkerPool, PartsEndedPartWayEachRunOnceAndKeepTheirResults)
{
    PanchangContext context(ujjainDay());
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        constexpr int kParts = 200;
        auto pool = std::make_shared<PanchangWorkerPool>(4);
        std::vector<std::atomic<int>> runs(kParts);
        std::vector<std::unique_ptr<PanchangJob>> jobs;
        std::atomic<int> started = 0;
        for (int i = 0; i < kParts; ++i) {
            jobs.push_back(std::make_unique<PanchangJob>(pool, context, [&runs, &started, i](PanchangContext&) {
                ++started;
                ++runs[static_cast<std::size_t>(i)];
                if (i % 50 == 7) {
                    throw std::runtime_error("part failed");
                }
            }));
        }
        std::thread ender([&pool, &started] {
            while (started.load() < 20) {
                std::this_thread::yield();
            }
            pool->end();
        });
        ender.join();
        pool.reset();
        int dropped = 0;
        for (int i = 0; i < kParts; ++i) {
            PartRun run = PartRun::here;
            bool failed = false;
            try {
                run = jobs[static_cast<std::size_t>(i)]->finish(context);
            } catch (const std::runtime_error&) {
                failed = true;
            }
            EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << i;
            EXPECT_EQ(failed, i % 50 == 7) << i;
            dropped += run == PartRun::hereAfterWorkersEnded ? 1 : 0;
        }
        jobs.clear();
        EXPECT_EQ(started.load(), kParts);
        EXPECT_LE(dropped, kParts - 20);
    }
}

// The process's workers end on the exit path while another thread keeps spreading work over them:
// that thread goes on with its parts on its own, and the exit neither crashes nor hangs.
TEST(PanchangWorkerPoolDeathTest, TheProcessWorkersEndBeforeExitWhileAThreadStillUsesThem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> rounds = 0;
            std::thread([&rounds] {
                PanchangContext context(ujjainDay());
                const std::vector<int> keys {1, 2, 3, 4, 5, 6, 7, 8};
                const std::function<int(PanchangContext&, const int&)> twice
                    = [](PanchangContext&, const int& n) { return 2 * n; };
                for (;;) {
                    if (onPanchangWorkers(context, keys, twice).back() != 16) {
                        std::_Exit(3);
                    }
                    ++rounds;
                }
            }).detach();
            waitFor([&rounds] { return rounds.load() > 50; });
            endPanchangWorkers();
            if (panchangWorkersAvailable()) {
                std::_Exit(4);
            }
            const int ended = rounds.load();
            waitFor([&] { return rounds.load() > ended + 50; });
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Threads meeting on the same moments read each body there once between them: the others wait for
// it, and a claim ended without a reading (the library failed) passes the body to a waiting thread.
TEST(PanchangRecords, ThreadsClaimingTheSameMomentsReadEachBodyOnce)
{
    constexpr int kThreads = 6;
    constexpr int kMoments = 300;
    const SiderealMode mode {sidereal_mode::lahiri};
    for (const bool failFirst : {false, true}) {
        SCOPED_TRACE(failFirst);
        PanchangRecords records;
        std::vector<std::atomic<int>> sunReads(kMoments);
        std::vector<std::atomic<int>> moonReads(kMoments);
        std::atomic<int> failed = 0;
        std::vector<std::vector<SunMoon>> seen(kThreads, std::vector<SunMoon>(kMoments));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < kMoments; ++i) {
                    const Moment moment = momentOfUtc(2024, 3, 15) + i * 6h;
                    const bool sun = (i + t) % 3 != 0;
                    const bool moon = (i + t) % 3 != 1;
                    PanchangRecords::KnownSunMoon known;
                    while ((sun && !known.sun) || (moon && !known.moon)) {
                        const auto claim
                            = records.claimPositions(mode, 0, moment, sun && !known.sun, moon && !known.moon);
                        known.sun = known.sun || claim.known.sun;
                        known.moon = known.moon || claim.known.moon;
                        known.value.sun = claim.known.sun ? claim.known.value.sun : known.value.sun;
                        known.value.moon = claim.known.moon ? claim.known.value.moon : known.value.moon;
                        PanchangRecords::KnownSunMoon read;
                        if (failFirst && i % 7 == 0 && (claim.sun || claim.moon)
                            && failed.fetch_add(1) < kMoments / 7) {
                            records.endClaim(mode, 0, moment, claim, read);
                            continue;
                        }
                        if (claim.sun) {
                            ++sunReads[static_cast<std::size_t>(i)];
                            read.value.sun = i + 0.25;
                            read.sun = known.sun = true;
                            known.value.sun = read.value.sun;
                        }
                        if (claim.moon) {
                            ++moonReads[static_cast<std::size_t>(i)];
                            read.value.moon = i + 0.5;
                            read.moon = known.moon = true;
                            known.value.moon = read.value.moon;
                        }
                        records.endClaim(mode, 0, moment, claim, read);
                    }
                    seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)]
                        = {sun ? known.value.sun : -1, moon ? known.value.moon : -1};
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int i = 0; i < kMoments; ++i) {
            EXPECT_EQ(sunReads[static_cast<std::size_t>(i)].load(), 1) << i;
            EXPECT_EQ(moonReads[static_cast<std::size_t>(i)].load(), 1) << i;
            for (int t = 0; t < kThreads; ++t) {
                const SunMoon& value = seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
                EXPECT_EQ(value.sun, (i + t) % 3 != 0 ? i + 0.25 : -1) << i << ' ' << t;
                EXPECT_EQ(value.moon, (i + t) % 3 != 1 ? i + 0.5 : -1) << i << ' ' << t;
            }
        }
    }
}
