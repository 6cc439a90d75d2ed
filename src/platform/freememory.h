#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavelin {

// The system's table of memory figures.
inline constexpr const char* MemoryInfoFile = "/proc/meminfo";

// The physical memory available to a new task in megabytes (1024 x 1024 bytes), kept to two
// decimals, read from the text of /proc/meminfo: its "MemAvailable" line, or on kernels that lack it
// MemFree + Buffers + Cached. Nothing when the text holds none of them.
std::optional<double> availableMemoryOf(std::string_view meminfo);

// The same, read from the file (/proc/meminfo unless a test names another); 0 when it cannot be read.
double FreeMemory(const std::filesystem::path& meminfo = MemoryInfoFile);

}  // namespace tavelin
