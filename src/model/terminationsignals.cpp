/*
 * Blocks the three signals in the constructing thread so they stay pending. They are then handed
 * out either by sigwait or by reading a signalfd, which is created on first request and closed
 * with the object.
 */
#include "terminationsignals.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace tavelin {

TerminationSignals::TerminationSignals()
{
    sigemptyset(&m_set);
    sigaddset(&m_set, SIGTERM);
    sigaddset(&m_set, SIGINT);
    sigaddset(&m_set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int TerminationSignals::wait() const
{
    int signal = 0;
    // A non-zero result is an error, not a signal, so the wait is retried.
    while (sigwait(&m_set, &signal) != 0) {
    }
    return signal;
}

int TerminationSignals::descriptor()
{
    if (m_fd < 0)
        m_fd = ::signalfd(-1, &m_set, SFD_NONBLOCK | SFD_CLOEXEC);
    return m_fd;
}

int TerminationSignals::take()
{
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so a read with nothing pending fails and yields 0.
    if (m_fd < 0 || ::read(m_fd, &info, sizeof info) != ssize_t(sizeof info))
        return 0;
    return int(info.ssi_signo);
}

} // namespace tavelin
