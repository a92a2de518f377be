#pragma once

#include <QtGlobal>

namespace kinu {

// Gives the memory a released decoding pipeline freed back to the system. A GStreamer pipeline decodes on a dozen
// threads of its own, and glibc gives each thread's allocations an arena of their own that it keeps, freed or
// not, after the thread has gone: without a trim every new pipeline (a new exercise's video) leaves some
// megabytes the process never uses again. One trim (malloc_trim, on a pool thread, as it walks every arena) runs
// kDelayMs after the last release asked for one, when the pipeline's threads have finished; releases in a row
// share it. Does nothing where the C library is not glibc.
class HeapTrim {
public:
    static constexpr int kDelayMs = 1000;

    // A pipeline was torn down.
    static void afterRelease();
    // How many trims ran (for the benchmark and the log).
    static int trimsRun();
};

} // namespace kinu
