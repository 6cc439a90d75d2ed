#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace tavelin {

class TerminationSignals;

// The designer's answer to SIGTERM, SIGINT, SIGHUP and the session manager's quit: the main
// window's close request, exactly as when the user closes the window, so that unsaved work is
// asked about and the undo files are removed. A cancelled close keeps the designer running.
class TerminationRequests final : public QObject {
    Q_OBJECT
public:
    TerminationRequests(TerminationSignals& heldSignals, QWidget& window);

private:
    void signalArrived();

    TerminationSignals& m_signals;
    QWidget& m_window;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace tavelin
