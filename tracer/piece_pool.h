#pragma once
// A render's pixel work done ahead on worker threads and handed to the
// program's own thread in order. The work comes in pieces (a run of pixels of
// one row); the workers only trace: they read the scene, the camera and what
// the program's thread loaded for them, and write nothing but the outcomes of
// their own pieces. The program's thread draws, writes and polls with what
// they hand over, in the order of a render on one thread, so that the picture
// file, the preview and the status window come out the same at any number of
// threads (render_units.h).
//
// A fault in a worker (a floating-point signal, a maths-library report) only
// ends that piece's work early: the piece is handed over with the pixels done
// so far, and the program's thread works out the rest itself, so that a fault
// ends the program there as it would on one thread. If it does, the pool is
// stopped before the program's exit handlers free the scene.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "scene/vector3.h"
#include "tracer/tracer.h"

// How a pixel's samples were made: by a renderer's own tracing, by one ray at
// the pixel's corner, by nine rays on a 3 x 3 grid, or as the mean of four
// neighbours' samples with nothing traced (the intelligent renderer's three).
enum class Sampling : uint8_t { Traced, Single, Super, Interpolated };

// The outcome of one pixel's work: the samples it stores, and for a traced
// pixel the colour its preview cell is drawn from.
struct PixelOutcome {
    Vector3 colour;
    uint16_t samples[3];
    Sampling sampling;
};

// A pixel's outcome where it is kept. Its colour is read only for a pixel
// shown in the preview, so the program's thread reads little of what the
// workers wrote.
struct PixelResult {
    const uint16_t* samples; // red, green, blue
    const Vector3* colour;
    Sampling sampling;
};

// What the workers hand over for one piece of work, its pixels' outcomes in
// three arrays. Each has a cache line of its own, as its worker raises
// `done` at every pixel.
struct alignas(64) PieceOutcome {
    uint16_t* samples; // three a pixel
    Vector3* colours;
    Sampling* sampling;
    // How many pixels were worked out: fewer than the piece has when a fault
    // ended its work there, or the pool was stopped.
    int done = 0;

    void store(int k, const PixelOutcome& outcome)
    {
        samples[3 * k] = outcome.samples[0];
        samples[3 * k + 1] = outcome.samples[1];
        samples[3 * k + 2] = outcome.samples[2];
        colours[k] = outcome.colour;
        sampling[k] = outcome.sampling;
    }
    PixelResult result(int k) const { return {&samples[3 * k], &colours[k], sampling[k]}; }
};

class PiecePool {
public:
    // Works out piece p into the outcome, pixel by pixel, raising done after
    // each, and gives up early once `stopping` holds. It runs on any of the
    // threads: it must not allocate, end the program or call the virtual PC.
    using Work =
        std::function<void(int piece, PieceOutcome& outcome, const std::atomic<bool>& stopping)>;
    // Makes ready what piece p reads, on the program's own thread, before any
    // thread may start on it (pieces are loaded in order).
    using Load = std::function<void(int piece)>;

    // Pieces 0 .. pieces - 1 of at most pixelsPerPiece pixels each, on
    // `threads` threads: the calling one, which works on pieces while it
    // waits in take(), and threads - 1 workers that start at once.
    PiecePool(int threads, int pieces, size_t pixelsPerPiece, Work work, Load load = {});
    // Stops the workers and waits for them.
    ~PiecePool();
    PiecePool(const PiecePool&) = delete;
    PiecePool& operator=(const PiecePool&) = delete;

    // The outcome of piece p once it is worked out. Pieces are taken in
    // order, each released before the next is taken.
    const PieceOutcome& take(int piece);
    void release(int piece);

private:
    bool claimable() const; // with the lock held
    void workOn(int piece);
    void finish(int piece); // with the lock held
    void workerLoop();
    void loadAhead(int piece);
    void stop();
    static void stopActivePool();

    const int pieceCount;
    // Pieces that may be worked out ahead of the one taken: as many as fit a
    // budget of memory, so that a slow piece holds up the others as little
    // as possible.
    const int slotCount;
    Work work;
    Load load;
    // The pixels of every slot
    std::unique_ptr<uint16_t[]> samples;
    std::unique_ptr<Vector3[]> colours;
    std::unique_ptr<Sampling[]> sampling;
    std::vector<PieceOutcome> slots; // piece p in slot p % slotCount
    std::vector<int> finished;       // the piece each slot holds once done, else -1
    std::vector<std::thread> workers;
    std::atomic<bool> stopping{false};

    std::mutex lock;
    std::condition_variable pieceReady; // a thread may start on a piece
    std::condition_variable pieceDone;  // a piece has been worked out
    int nextPiece = 0;                  // the next piece a thread starts on
    int loadedEnd = 0;                  // pieces below this are loaded
    int heldFrom = 0;                   // the oldest piece not yet released
    int idleWorkers = 0;                // workers waiting for a piece
    bool takerWaiting = false;          // the program's thread waits in take()
    int loadedByCaller = 0;             // loadedEnd as the program's thread last raised it
    TracerCounters workerCounts;        // the workers' counts, summed as they leave
};
