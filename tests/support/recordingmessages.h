#pragma once

#include "model/messages.h"

#include <string>
#include <vector>

namespace tavelin::test {

struct RecordedMessage {
    MessageIcon icon;
    std::string title;
    std::string text;
};

// Keeps every message and beep a test's code under test produced.
class RecordingMessages : public MessageSink {
public:
    void showMessage(MessageIcon icon, std::string_view title, std::string_view text) override
    {
        messages.push_back({icon, std::string(title), std::string(text)});
    }
    void beep() override { ++beeps; }

    std::vector<RecordedMessage> messages;
    int beeps = 0;
};

} // namespace tavelin::test
