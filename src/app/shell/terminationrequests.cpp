/*
 * Turns termination signals and the session manager's commit-data request into a close of the main
 * window. A notifier on the signals' descriptor calls signalArrived, which drains the signals and
 * queues one close. The session handler closes the window at once and cancels the shutdown when
 * the close is refused.
 */
#include "app/shell/terminationrequests.h"

#include "model/terminationsignals.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

namespace tavelin {

TerminationRequests::TerminationRequests(TerminationSignals& heldSignals, QWidget& window)
    : m_signals(heldSignals), m_window(window)
{
    if (const int fd = heldSignals.descriptor(); fd >= 0) {
        m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::signalArrived);
    }
#if QT_CONFIG(sessionmanager)
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        manager.allowsInteraction();
        if (m_window.isVisible() && !m_window.close())
            manager.cancel();
        else
            manager.release();
    });
#endif
}

void TerminationRequests::signalArrived()
{
    // take() is called until it returns 0, so a burst of signals arriving together leads to a
    // single close.
    while (m_signals.take() != 0) {
    }
    // Queued, so that a close request asking about unsaved work does not run inside the notifier.
    QMetaObject::invokeMethod(&m_window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace tavelin
