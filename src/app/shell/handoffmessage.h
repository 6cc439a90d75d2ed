#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavelin {

// The message a second launch sends to the running designer: "KMAP", the length of the UTF-8 path
// (4 bytes, most significant first) and the path. Plain bytes, no Qt: the running copy parses what
// has arrived so far.
enum class HandOffStatus { Incomplete, Bad, Complete };

struct HandOffMessage {
    HandOffStatus status = HandOffStatus::Incomplete;
    std::string path;        // the path of a complete message
    std::size_t length = 0;  // the bytes the complete message took
};

// Parses the bytes received so far. A wrong magic or a path longer than maxPathBytes is Bad at once,
// before the path has arrived.
HandOffMessage parseHandOffMessage(std::string_view received, std::size_t maxPathBytes);

std::string encodeHandOffMessage(std::string_view path);

} // namespace tavelin
