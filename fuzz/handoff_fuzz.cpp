// Feeds arbitrary bytes, in arbitrary pieces, to the running designer's hand-off message parser: it
// must never read beyond what arrived, never take more than the longest path, and a complete
// message must be exactly what the sender encodes.

#include "app/shell/handoffmessage.h"

#include <cstdint>
#include <string_view>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t MaxPath = 4096;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The bytes arrive in pieces: every prefix is what the socket has so far.
    HandOffStatus previous = HandOffStatus::Incomplete;
    for (std::size_t arrived = 0; arrived <= bytes.size(); arrived += 1 + arrived / 3) {
        const HandOffMessage message = parseHandOffMessage(bytes.substr(0, arrived), MaxPath);
        if (previous != HandOffStatus::Incomplete && message.status != previous)
            __builtin_trap();  // a verdict never changes as more bytes arrive
        previous = message.status;
        if (message.status == HandOffStatus::Complete) {
            if (message.path.size() > MaxPath || message.length > arrived ||
                encodeHandOffMessage(message.path) != bytes.substr(0, message.length))
                __builtin_trap();
        }
    }
    return 0;
}
