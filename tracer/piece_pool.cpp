#include "tracer/piece_pool.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/core/fpu_traps.h"

namespace {

constexpr size_t OUTCOME_BUDGET_BYTES = size_t{32} << 20;

int slotsFor(int threads, int pieces, size_t pixelsPerPiece)
{
    const size_t pieceBytes = std::max<size_t>(pixelsPerPiece, 1) * sizeof(PixelOutcome);
    const int least = 4 * std::max(threads, 1) + 2;
    const int fit = static_cast<int>(std::min<size_t>(OUTCOME_BUDGET_BYTES / pieceBytes, 1 << 20));
    return std::max(std::min(std::max(fit, least), pieces), 1);
}

// The pool of the render in progress, stopped before the program's exit
// handlers free the scene its workers read.
std::atomic<PiecePool*> activePool{nullptr};

// One piece's work as runGuarded takes it.
struct GuardedPiece {
    const PiecePool::Work* work;
    int piece;
    PieceOutcome* outcome;
    const std::atomic<bool>* stopping;
};

void workOnGuarded(void* context)
{
    auto* job = static_cast<GuardedPiece*>(context);
    (*job->work)(job->piece, *job->outcome, *job->stopping);
}

} // namespace

PiecePool::PiecePool(int threads, int pieces, size_t pixelsPerPiece, Work work, Load load)
    : pieceCount(pieces), slotCount(slotsFor(threads, pieces, pixelsPerPiece)),
      work(std::move(work)), load(std::move(load)), slots(static_cast<size_t>(slotCount)),
      finished(static_cast<size_t>(slotCount), -1)
{
    // One block for every slot, whose pages the threads touch as they fill
    // them
    const size_t perSlot = std::max<size_t>(pixelsPerPiece, 1);
    samples.reset(new uint16_t[3 * perSlot * slots.size()]);
    colours.reset(new Vector3[perSlot * slots.size()]);
    sampling.reset(new Sampling[perSlot * slots.size()]);
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].samples = &samples[3 * i * perSlot];
        slots[i].colours = &colours[i * perSlot];
        slots[i].sampling = &sampling[i * perSlot];
    }
    loadAhead(0);

    static const bool stopsAtExit = std::atexit(stopActivePool) == 0;
    (void)stopsAtExit;
    activePool = this;

    // The workers trap as the program's thread does
    const fpu::ThreadFpuState traps = fpu::ThreadFpuState::current();
    // The program's thread is one of the threads: it works too while it
    // waits for a piece. When the system gives fewer threads than asked for,
    // the render goes on with those it has.
    for (int i = 1; i < threads; ++i) {
        try {
            workers.emplace_back([this, traps] {
                traps.adopt();
                workerLoop();
            });
        } catch (const std::system_error&) {
            break;
        }
    }
}

PiecePool::~PiecePool()
{
    stop();
    activePool = nullptr;
    tracerCounters.nearestHitSearches += workerCounts.nearestHitSearches;
    tracerCounters.shadowSearches += workerCounts.shadowSearches;
}

void PiecePool::stop()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    pieceReady.notify_all();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}

void PiecePool::stopActivePool()
{
    if (PiecePool* pool = activePool.load())
        pool->stop();
}

void PiecePool::loadAhead(int piece)
{
    // Loading runs on the program's thread without the lock: no thread
    // starts on a piece at or above loadedEnd, which is raised under the
    // lock after.
    const int end = std::min(pieceCount, piece + slotCount);
    if (loadedByCaller >= end)
        return;
    if (load)
        for (int p = loadedByCaller; p < end; ++p)
            load(p);
    loadedByCaller = end;
    std::lock_guard<std::mutex> guard(lock);
    loadedEnd = end;
    if (idleWorkers > 0)
        pieceReady.notify_all();
}

bool PiecePool::claimable() const
{
    return nextPiece < pieceCount && nextPiece < loadedEnd && nextPiece < heldFrom + slotCount;
}

void PiecePool::workOn(int piece)
{
    PieceOutcome& outcome = slots[static_cast<size_t>(piece % slotCount)];
    outcome.done = 0;
    GuardedPiece job{&work, piece, &outcome, &stopping};
    // A fault ends the piece's work where it happened: done tells how far
    fpu::runGuarded(workOnGuarded, &job);
}

void PiecePool::finish(int piece)
{
    finished[static_cast<size_t>(piece % slotCount)] = piece;
    if (takerWaiting)
        pieceDone.notify_one();
}

void PiecePool::workerLoop()
{
    int piece = -1;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        if (piece >= 0)
            finish(piece);
        ++idleWorkers;
        pieceReady.wait(guard, [&] { return stopping || nextPiece >= pieceCount || claimable(); });
        --idleWorkers;
        if (stopping || nextPiece >= pieceCount)
            break;
        piece = nextPiece++;
        guard.unlock();
        workOn(piece);
        guard.lock();
    }
    workerCounts.nearestHitSearches += tracerCounters.nearestHitSearches;
    workerCounts.shadowSearches += tracerCounters.shadowSearches;
}

const PieceOutcome& PiecePool::take(int piece)
{
    loadAhead(piece + 1);
    const size_t slot = static_cast<size_t>(piece % slotCount);
    std::unique_lock<std::mutex> guard(lock);
    // While the piece is not done, this thread works on the next one free
    // rather than wait, so that it traces too
    while (finished[slot] != piece) {
        if (claimable()) {
            const int next = nextPiece++;
            guard.unlock();
            workOn(next);
            guard.lock();
            finish(next);
        } else {
            takerWaiting = true;
            pieceDone.wait(guard);
            takerWaiting = false;
        }
    }
    return slots[slot];
}

void PiecePool::release(int piece)
{
    std::lock_guard<std::mutex> guard(lock);
    finished[static_cast<size_t>(piece % slotCount)] = -1;
    heldFrom = piece + 1;
    // One more piece may be started
    if (idleWorkers > 0)
        pieceReady.notify_one();
}
