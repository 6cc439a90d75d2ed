/*
 * Works out available memory from text in the /proc/meminfo form. A line scanner finds a named
 * figure in kilobytes, availableMemoryOf prefers MemAvailable and otherwise sums MemFree, Buffers
 * and Cached, then converts to megabytes. FreeMemory reads at most 16 KiB of the file and gives 0
 * when the file or its figures cannot be read.
 */
#include "platform/freememory.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

namespace tavelin {

namespace {

// The figure of a "Name:   12345 kB" line, in kilobytes; nothing when the line is missing.
std::optional<double> kilobytesOf(std::string_view meminfo, std::string_view name)
{
    for (std::size_t start = 0; start < meminfo.size();) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos)
            end = meminfo.size();
        std::string_view line = meminfo.substr(start, end - start);
        start = end + 1;
        // The name must be followed directly by a colon, so a line whose name only begins with it
        // does not match.
        if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':')
            continue;
        line.remove_prefix(name.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        unsigned long long kilobytes = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // The first matching line decides: a figure that does not parse gives nothing, with no
        // search further on.
        if (ec != std::errc() || ptr == line.data())
            return std::nullopt;
        return double(kilobytes);
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> availableMemoryOf(std::string_view meminfo)
{
    std::optional<double> kilobytes = kilobytesOf(meminfo, "MemAvailable");
    if (!kilobytes) {
        const std::optional<double> free = kilobytesOf(meminfo, "MemFree");
        if (!free)
            return std::nullopt;
        // A missing Buffers or Cached line counts as 0.
        kilobytes = *free + kilobytesOf(meminfo, "Buffers").value_or(0) + kilobytesOf(meminfo, "Cached").value_or(0);
    }
    // Rounded to two decimals, e.g. 1000 kB / 1024 = 0.9765625, which gives 0.98.
    return std::round(*kilobytes / 1024 * 100) / 100;
}

double FreeMemory(const std::filesystem::path& meminfo)
{
    std::ifstream in(meminfo, std::ios::binary);
    if (!in)
        return 0;
    // The table is a few kilobytes; more is not read.
    std::string text(16384, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // The string is cut to the bytes actually read, so a shorter file leaves no trailing zeros.
    text.resize(std::size_t(in.gcount()));
    return availableMemoryOf(text).value_or(0);
}

}  // namespace tavelin
