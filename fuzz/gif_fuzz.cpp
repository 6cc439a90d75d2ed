// libFuzzer target of the quick GIF decoder of palette pictures, against giflib: whatever GIF the
// quick decoder gives a picture for, giflib must give exactly the same picture (the quick decoder
// only takes the GIFs no decoder reads differently and leaves the rest to giflib).

#include "platform/gifdecode.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<QImage> ours = tavelin::decodePlainGif(bytes);
    if (!ours)
        return 0;
    const std::optional<QImage> giflib = tavelin::decodePlainGifWithGiflib(bytes);
    if (!giflib || *giflib != *ours) {
        std::fprintf(stderr, "gif_fuzz: the quick decoder's picture is not giflib's\n");
        std::abort();
    }
    return 0;
}
