// Playing and counting the bouts of a balance simulation, on as many threads as asked.
#include "simulation/simulation.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <system_error>
#include <thread>

#include "duel/run_duel.h"
#include "players/chance.h"

namespace {

int levelBucket(int level)
{
    return level <= 0 ? 0 : level >= 5 ? 5 : level;
}

// Counts one bout as the rules report it.
class BoutCounter final : public BoutObserver {
  public:
    explicit BoutCounter(Tally& tally) : tally_(tally) {}

    void passBegins() override { ++passes_; }

    void wounded(int victim, int attackCode, int level) override
    {
        FighterCounts& counts = tally_.fighters[victim - 1];
        ++counts.wounds;
        ++counts.woundsByCode[attackCode >= 0 && attackCode < attackCodes ? attackCode : 0];
        ++counts.woundsByLevel[levelBucket(level)];
    }

    void fell(int fighter, bool coma) override
    {
        fell_[fighter - 1] = true;
        coma_[fighter - 1] = coma_[fighter - 1] || coma;
    }

    // The first reason given is the one that ended the bout; a second wound of the
    // same exchange may give another.
    void boutEnds(BoutEnd how) override
    {
        if (!ended_) {
            ended_ = true;
            end_ = how;
        }
    }

    void finish()
    {
        ++tally_.bouts;
        const Outcome outcome = fell_[0] && fell_[1] ? bothFall
                                : fell_[1]           ? firstWins
                                : fell_[0]           ? secondWins
                                                     : neitherFalls;
        ++tally_.outcomes[outcome];
        if (ended_) {
            ++tally_.endings[static_cast<std::size_t>(end_)];
        }
        for (int i = 0; i < 2; ++i) {
            if (coma_[i]) {
                ++tally_.fighters[i].fellIntoComa;
            } else if (fell_[i]) {
                ++tally_.fighters[i].fellToWound;
            }
        }
        if (passes_ >= tally_.passes.size()) {
            tally_.passes.resize(passes_ + 1);
        }
        ++tally_.passes[passes_];
    }

  private:
    Tally& tally_;
    std::size_t passes_ = 0;
    bool fell_[2] = {false, false};
    bool coma_[2] = {false, false};
    bool ended_ = false;
    BoutEnd end_ = BoutEnd::draw;
};

// A console for bouts played only for their counts: it prints nothing, and its input
// is empty, so only the computer's typed answers are ever read.
struct SilentStreams {
    std::istringstream in;
    std::ostream out{nullptr};
};

void playCountedBout(const Matchup& matchup, std::uint32_t duelSeed, Tally& tally,
                     SilentStreams& streams)
{
    // Fresh for every bout, so that nothing of one bout reaches the next: the console's
    // typed lines.
    streams.in.clear();
    Console console(streams.in, streams.out);
    console.silence();
    BoutCounter counter(tally);
    playMatchupBout(matchup, duelSeed, console, &counter);
    counter.finish();
}

// The next bout to be played, on a cache line of its own.
struct alignas(64) NextBout {
    std::atomic<std::uint64_t> value{0};
};

// The counts of the bouts finished in one unbroken run from bout 0, the only bouts a
// later run is sure to play again when this one is stopped: the threads finish their
// runs of bouts out of order, and a run that finishes beyond a gap waits here, joined
// with its neighbours, until the gap is filled. Runs finished, joined with those they
// meet, leave at most one waiting run for each run still in play, so memory stays the
// same however many bouts are played.
class UnbrokenCounts {
  public:
    // The bouts first to end - 1 have finished, with these counts.
    void add(std::uint64_t first, std::uint64_t end, Tally&& tally)
    {
        if (first == end) {
            return;
        }
        const std::lock_guard lock(mutex_);
        auto placed = waiting_.emplace(first, Waiting{end, std::move(tally)}).first;
        if (placed != waiting_.begin()) {
            const auto before = std::prev(placed);
            if (before->second.end == first) {
                before->second.tally.add(placed->second.tally);
                before->second.end = end;
                waiting_.erase(placed);
                placed = before;
            }
        }
        const auto after = std::next(placed);
        if (after != waiting_.end() && after->first == placed->second.end) {
            placed->second.tally.add(after->second.tally);
            placed->second.end = after->second.end;
            waiting_.erase(after);
        }
        if (placed->first == end_) {
            counts_.add(placed->second.tally);
            end_ = placed->second.end;
            waiting_.erase(placed);
        }
    }

    // The counts of bouts 0 up to the first that has not finished.
    Tally take() { return std::move(counts_); }

  private:
    struct Waiting {
        std::uint64_t end;
        Tally tally;
    };
    std::mutex mutex_;
    std::uint64_t end_ = 0;
    Tally counts_;
    std::map<std::uint64_t, Waiting> waiting_;
};

} // namespace

std::uint32_t boutSeed(std::uint32_t seed, std::uint64_t bout)
{
    const std::uint64_t start = scramble(std::uint64_t{seed} + golden);
    return static_cast<std::uint32_t>(scramble(start + (bout + 1) * golden) >> 32);
}

void Tally::add(const Tally& other)
{
    bouts += other.bouts;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        outcomes[i] += other.outcomes[i];
    }
    for (std::size_t i = 0; i < endings.size(); ++i) {
        endings[i] += other.endings[i];
    }
    if (passes.size() < other.passes.size()) {
        passes.resize(other.passes.size());
    }
    for (std::size_t i = 0; i < other.passes.size(); ++i) {
        passes[i] += other.passes[i];
    }
    for (std::size_t f = 0; f < fighters.size(); ++f) {
        FighterCounts& mine = fighters[f];
        const FighterCounts& theirs = other.fighters[f];
        mine.fellToWound += theirs.fellToWound;
        mine.fellIntoComa += theirs.fellIntoComa;
        mine.wounds += theirs.wounds;
        for (std::size_t i = 0; i < mine.woundsByCode.size(); ++i) {
            mine.woundsByCode[i] += theirs.woundsByCode[i];
        }
        for (std::size_t i = 0; i < mine.woundsByLevel.size(); ++i) {
            mine.woundsByLevel[i] += theirs.woundsByLevel[i];
        }
    }
}

void playMatchupBout(const Matchup& matchup, std::uint32_t duelSeed, Console& console,
                     BoutObserver* observer)
{
    // Fresh for every bout, so that nothing of one bout reaches the next: the computer's
    // own random source, whatever a policy remembers.
    const auto computers = makeComputers(matchup.seats, duelSeed);
    Duel duel{console, Random{}, DuelState{}};
    duel.players[0] = computers[0].get();
    duel.players[1] = computers[1].get();
    duel.observer = observer;
    playFirstBout(duel, matchup.fighters[0], matchup.fighters[1], duelSeed);
}

void playCountedBout(const Matchup& matchup, std::uint32_t duelSeed, Tally& tally)
{
    SilentStreams streams;
    playCountedBout(matchup, duelSeed, tally, streams);
}

Tally simulate(const Matchup& matchup, std::uint32_t seed, std::uint64_t count, unsigned jobs,
               const RunControl& control)
{
    jobs = jobs < 1 ? 1 : jobs;
    if (count < jobs) {
        jobs = static_cast<unsigned>(count < 1 ? 1 : count);
    }
    NextBout next;
    UnbrokenCounts unbroken;
    std::vector<std::exception_ptr> failures(jobs);
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = jobs;

    const auto stopped = [&] {
        return control.stop != nullptr && control.stop->load(std::memory_order_relaxed);
    };
    const auto work = [&](unsigned job) {
        try {
            SilentStreams streams;
            // Bouts are taken a run at a time. The runs grow while bouts are quick, so
            // the threads seldom meet at the counter, and shrink while they are slow,
            // so that no thread waits long for another at the end and the progress
            // line keeps moving.
            std::uint64_t run = 1;
            while (!stopped()) {
                const std::uint64_t first = next.value.fetch_add(run, std::memory_order_relaxed);
                if (first >= count) {
                    break;
                }
                const std::uint64_t last = std::min(count, first + run);
                const auto start = std::chrono::steady_clock::now();
                // The run's own counts, apart from the others' until they meet.
                Tally tally;
                std::uint64_t played = 0;
                for (std::uint64_t bout = first; bout < last && !stopped(); ++bout) {
                    playCountedBout(matchup, boutSeed(seed, bout), tally, streams);
                    ++played;
                }
                unbroken.add(first, first + played, std::move(tally));
                if (control.done != nullptr) {
                    control.done->fetch_add(played, std::memory_order_relaxed);
                }
                const auto took = std::chrono::steady_clock::now() - start;
                if (took < std::chrono::milliseconds(2) && run < 1024) {
                    run *= 2;
                } else if (took > std::chrono::milliseconds(20) && run > 1) {
                    run /= 2;
                }
            }
        } catch (...) {
            failures[job] = std::current_exception();
            // The others stop too: the run cannot give its counts.
            next.value.store(count, std::memory_order_relaxed);
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> threads;
    threads.reserve(jobs);
    for (unsigned job = 0; job < jobs; ++job) {
        try {
            threads.emplace_back(work, job);
        } catch (const std::system_error&) {
            // The machine gives no more threads: those running play every bout, and
            // the counts are the same.
            if (threads.empty()) {
                throw;
            }
            const std::lock_guard lock(mutex);
            running -= jobs - job;
            break;
        }
    }
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            if (finished.wait_for(lock, std::chrono::milliseconds(250),
                                  [&] { return running == 0; })) {
                break;
            }
            if (control.whileWaiting) {
                lock.unlock();
                control.whileWaiting();
                lock.lock();
            }
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    // Counts add up in any order, so the total is the same for any number of jobs.
    return unbroken.take();
}

namespace {

constexpr SweepAttribute sweepAttributes[] = {
    {"pool", &Fighter::combatPool, 1},
    {"strength", &Fighter::strength, INT32_MIN},
    {"toughness", &Fighter::toughness, INT32_MIN},
    {"endurance", &Fighter::endurance, INT32_MIN},
    {"health", &Fighter::health, 1},
    {"willpower", &Fighter::willpower, INT32_MIN},
    {"reflex", &Fighter::reflex, INT32_MIN},
};

} // namespace

std::optional<SweepAttribute> sweepAttributeNamed(std::string_view name)
{
    for (const SweepAttribute& attribute : sweepAttributes) {
        if (attribute.name == name) {
            return attribute;
        }
    }
    return std::nullopt;
}

std::string_view sweepAttributeNames()
{
    return "pool, strength, toughness, endurance, health, willpower or reflex";
}

Share shareOf(std::uint64_t count, std::uint64_t total)
{
    if (total == 0) {
        return {};
    }
    constexpr double z = 1.959963984540054; // the normal quantile of 97.5 %
    const double n = static_cast<double>(total);
    const double p = static_cast<double>(count) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // At a share of 0 or 1 the interval ends exactly there; rounding would miss it.
    return {p, count == 0 ? 0.0 : std::max(0.0, centre - half),
            count == total ? 1.0 : std::min(1.0, centre + half)};
}

Lengths lengthsOf(const std::vector<std::uint64_t>& passes)
{
    std::uint64_t bouts = 0;
    long double sum = 0;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        bouts += passes[k];
        sum += static_cast<long double>(passes[k]) * static_cast<long double>(k);
    }
    if (bouts == 0) {
        return {};
    }
    // The nearest rank of a fraction q of n bouts is ceil(q n); ceil(n / 2) and
    // ceil(9 n / 10) are worked out without overflow.
    const std::uint64_t medianRank = bouts - bouts / 2;
    const std::uint64_t ninetiethRank = bouts - bouts / 10;
    Lengths lengths;
    lengths.mean = static_cast<double>(sum / static_cast<long double>(bouts));
    std::uint64_t seen = 0;
    bool medianFound = false;
    for (std::size_t k = 0; k < passes.size(); ++k) {
        seen += passes[k];
        if (!medianFound && seen >= medianRank) {
            lengths.median = k;
            medianFound = true;
        }
        if (seen >= ninetiethRank) {
            lengths.ninetieth = k;
            break;
        }
    }
    return lengths;
}
