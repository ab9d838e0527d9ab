#pragma once
// The guard against input nested without end. Each kind of nesting (definition
// calls, loops and includes; symbol and expression evaluation) keeps a
// counter of its own; a guard on the stack holds one level of it for as long
// as the call that made the guard runs.

// How deep one kind of nesting is now, and how deep it may go.
struct NestingCounter {
    explicit NestingCounter(int maxDepth) : limit(maxDepth) {}
    int depth = 0;
    const int limit;
};

class DepthGuard {
public:
    explicit DepthGuard(NestingCounter& counter) : counter_(counter) { ++counter_.depth; }
    ~DepthGuard() { --counter_.depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // This level is one more than the limit allows.
    bool tooDeep() const { return counter_.depth > counter_.limit; }

private:
    NestingCounter& counter_;
};
