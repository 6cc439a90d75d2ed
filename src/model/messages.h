#pragma once

#include <string>
#include <string_view>

namespace tavelin {

enum class MessageIcon { Information, Question, Warning, Error };

// Where the model and the editing code send the messages a user sees. The designer shows them in
// message boxes; the CLI prints them on stderr; tests record them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(MessageIcon icon, std::string_view title, std::string_view text) = 0;
    virtual void beep() {}
};

// Statement and question of a message are separated by two line breaks.
inline constexpr const char* TwoLineBreaks = "\n\n";

// A sink that drops everything, for callers that show nothing.
class SilentMessages final : public MessageSink {
public:
    void showMessage(MessageIcon, std::string_view, std::string_view) override {}
};

} // namespace tavelin
