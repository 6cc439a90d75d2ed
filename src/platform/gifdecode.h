#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace tavelin {

// Two decoders of the plain palette picture: a GIF of one frame that fills the whole picture, not
// interlaced, with a colour table and no transparent colour, every pixel a colour of the table.
// Both give the picture as opaque ARGB32, and nothing for any other GIF (which the general decoders
// read) or a damaged one.

// Our own, several times quicker than giflib: the LZW codes are decoded straight into the picture,
// each string copied from where it was drawn before. It takes only the GIFs whose decoding no
// decoder could read differently -- codes of 2 to 8 bits, no code table filled up without a clear
// code, no empty extension -- and leaves the rest to giflib: whenever it gives a picture, giflib
// gives the same one.
std::optional<QImage> decodePlainGif(std::span<const std::uint8_t> bytes);

// The same pictures through giflib, for every plain GIF.
std::optional<QImage> decodePlainGifWithGiflib(std::span<const std::uint8_t> bytes);

}  // namespace tavelin
