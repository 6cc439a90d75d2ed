#pragma once

#include <csignal>

namespace tavelin {

// SIGTERM, SIGINT and SIGHUP held back from ending the process at once, so that the program can
// first remove its temporary files or ask about unsaved work. Made in main() before any thread
// starts: threads started later inherit the held-back signals. The signals can then be waited for
// (a watcher thread) or read from a descriptor (an event loop).
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Waits until one of the signals arrives and returns its number.
    int wait() const;
    // A descriptor that becomes readable when one of the signals is pending; -1 when there is none.
    int descriptor();
    // The pending signal read from the descriptor, 0 when none is pending.
    int take();

private:
    sigset_t m_set{};
    int m_fd = -1;
};

} // namespace tavelin
