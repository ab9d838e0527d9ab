#pragma once
// How every renderer's pass runs, on one thread or on many: the pass is a
// sequence of units (rows), each a sequence of pixel works. A pixel's work
// (compute) only traces; applying it (store, draw) and the polls and row
// writes are done on the program's thread, unit by unit in order, so the
// picture file, the preview cells and the status window come out the same
// at any number of threads. On one thread each pixel is worked out just
// before it is applied, as a render always did; with more, a PiecePool works
// the units out ahead, in pieces of a few pixels.
//
// A pass provides:
//   int unitCount() const;
//   int itemCount(int unit) const;    // pixel works of a unit
//   void load(int unit);              // what the unit reads; program's thread,
//                                     // in unit order, repeated calls harmless
//   PixelOutcome compute(int unit, int item) const; // pure: any thread
//   void begin(int unit);             // program's thread, before its items
//   void apply(int unit, int item, const PixelResult* ahead);
//                                     // stores and draws the pixel from what
//                                     // a thread worked out ahead, or, when
//                                     // ahead is null, works it out itself
//   bool pollsAfter(int unit, int item) const;
//   void end(int unit);               // the unit's row written

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "scene/noise.h"
#include "tracer/piece_pool.h"
#include "tracer/render_work.h"

// The noise lattice copied out of expanded memory while a render runs: the
// threads that trace read the copy instead of mapping pages, so that workers
// never call the expanded-memory manager, and the program's thread does not
// map the lattice's pages for every lookup.
class LatticeCopy {
public:
    LatticeCopy() : lattice(renderTurbulence)
    {
        if (lattice != nullptr)
            lattice->holdCopy();
    }
    ~LatticeCopy()
    {
        if (lattice != nullptr)
            lattice->release();
    }
    LatticeCopy(const LatticeCopy&) = delete;
    LatticeCopy& operator=(const LatticeCopy&) = delete;

private:
    EMSturbulence3D* lattice;
};

// The outcome of a traced pixel of colour v.
inline PixelOutcome tracedOutcome(const Vector3& v, Sampling sampling = Sampling::Traced)
{
    return {v, {toSample(v.x), toSample(v.y), toSample(v.z)}, sampling};
}

// Stores samples as pixel x of the row.
inline void storeSamples(int x, RowBuffer& row, const uint16_t* samples)
{
    row[3 * x] = samples[0];
    row[3 * x + 1] = samples[1];
    row[3 * x + 2] = samples[2];
}

// Stores the samples of a traced pixel of colour v as pixel x of the row.
inline void storeColour(int x, RowBuffer& row, const Vector3& v)
{
    const uint16_t samples[3] = {toSample(v.x), toSample(v.y), toSample(v.z)};
    storeSamples(x, row, samples);
}

// Pixels of a piece of work handed to the pool: small, so that a slow piece
// holds the others up little and a fault costs the program's thread little.
constexpr int PIECE_PIXELS = 128;

template <typename Pass> RenderOutcome runUnits(Pass& pass, const RenderJob& job)
{
    const int units = pass.unitCount();

    // The units cut into pieces for the threads, in order
    struct Piece {
        int unit;
        int first;
        int count;
    };
    std::vector<Piece> pieces;
    std::optional<PiecePool> pool;
    if (job.threads > 1) {
        for (int unit = 0; unit < units; ++unit)
            for (int first = 0; first < pass.itemCount(unit); first += PIECE_PIXELS)
                pieces.push_back(
                    {unit, first, std::min(PIECE_PIXELS, pass.itemCount(unit) - first)});
        const PiecePool::Work work = [&pass, &pieces](int p, PieceOutcome& outcome,
                                                      const std::atomic<bool>& stopping) {
            const Piece& piece = pieces[static_cast<size_t>(p)];
            for (int k = 0; k < piece.count; ++k) {
                if (stopping.load(std::memory_order_relaxed))
                    return;
                outcome.store(k, pass.compute(piece.unit, piece.first + k));
                outcome.done = k + 1;
                // Both are stored before the next pixel's work, in which a
                // fault may leave the piece
                std::atomic_signal_fence(std::memory_order_release);
            }
        };
        const PiecePool::Load load = [&pass, &pieces](int p) {
            pass.load(pieces[static_cast<size_t>(p)].unit);
        };
        if (!pieces.empty())
            pool.emplace(job.threads, static_cast<int>(pieces.size()), PIECE_PIXELS, work, load);
    }

    int next = 0; // the next piece to take
    for (int unit = 0; unit < units; ++unit) {
        pass.load(unit);
        pass.begin(unit);
        const int items = pass.itemCount(unit);
        for (int i = 0; i < items;) {
            // On one thread each pixel is worked out here; with a pool, its
            // piece is taken, and what a fault in it left undone is worked
            // out here, where a fault ends the program in its own order.
            const PieceOutcome* handed = pool ? &pool->take(next) : nullptr;
            const int count = pool ? pieces[static_cast<size_t>(next)].count : 1;
            for (int k = 0; k < count; ++k, ++i) {
                if (handed != nullptr && k < handed->done) {
                    const PixelResult ahead = handed->result(k);
                    pass.apply(unit, i, &ahead);
                } else {
                    pass.apply(unit, i, nullptr);
                }
                if (pass.pollsAfter(unit, i) && job.host.stopRequested())
                    return RenderOutcome::Stopped;
            }
            if (pool)
                pool->release(next++);
        }
        pass.end(unit);
    }
    return RenderOutcome::Finished;
}
