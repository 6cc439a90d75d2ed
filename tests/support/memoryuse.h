#pragma once

// The process's own account of its memory: the peak resident size the kernel has seen, which a test
// can reset before the work it measures.

#include <fstream>
#include <string>
#include <sys/resource.h>

namespace tavelin::test {

// Starts a new peak: the kernel's high-water mark drops to what is resident now. False where the
// kernel does not allow it; the peak is then the process's peak so far.
inline bool resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// The peak resident size since the last reset, in MB.
inline long peakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The resident size now, in MB.
inline long residentMemoryMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    }
    return 0;
}

} // namespace tavelin::test
