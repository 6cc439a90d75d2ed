// Feeds arbitrary text to the edit script parser of tavelin-cli edit.

#include "editing/editscript.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto result = tavelin::parseEditScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.ok() != (result.errorLine == 0))
        __builtin_trap();
    for (const auto& command : result.commands)
        if (command.line <= 0)
            __builtin_trap();
    return 0;
}
