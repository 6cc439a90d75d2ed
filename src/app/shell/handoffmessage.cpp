/*
 * Frames and unframes the path a second launch passes to the running copy. Encoding writes the
 * magic, the path's byte count with the most significant byte first, and then the path. Parsing
 * checks the same layout against whatever prefix of it has arrived.
 */
#include "app/shell/handoffmessage.h"

#include <cstdint>

namespace tavelin {

namespace {

constexpr std::string_view Magic = "KMAP";
constexpr std::size_t HeaderBytes = 8;

} // namespace

HandOffMessage parseHandOffMessage(std::string_view received, std::size_t maxPathBytes)
{
    HandOffMessage message;
    // With fewer than eight bytes only the magic can be judged, so "KM" stays Incomplete while
    // "KX" is Bad at once.
    if (received.size() < HeaderBytes) {
        if (received.substr(0, Magic.size()) != Magic.substr(0, received.size()))
            message.status = HandOffStatus::Bad;
        return message;
    }
    std::uint32_t length = 0;
    for (std::size_t i = 4; i < HeaderBytes; ++i)
        length = (length << 8) | std::uint8_t(received[i]);
    if (received.substr(0, Magic.size()) != Magic || length > maxPathBytes) {
        message.status = HandOffStatus::Bad;
        return message;
    }
    if (received.size() - HeaderBytes < length)
        return message;
    message.status = HandOffStatus::Complete;
    message.path = std::string(received.substr(HeaderBytes, length));
    // The caller can drop this many bytes; any bytes after them are not looked at here.
    message.length = HeaderBytes + length;
    return message;
}

std::string encodeHandOffMessage(std::string_view path)
{
    std::string message(Magic);
    const auto length = std::uint32_t(path.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        message.push_back(char((length >> shift) & 0xFF));
    message.append(path);
    return message;
}

} // namespace tavelin
