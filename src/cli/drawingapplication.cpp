#include "cli/drawingapplication.h"

#include <cstdio>
#include <cstdlib>

namespace tavelin {

namespace {

// Qt's note that it made a runtime folder of its own is no news to a command-line user; everything
// else Qt has to say goes to stderr as Qt would print it.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

DrawingApplication::DrawingApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietMessages);
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

}  // namespace tavelin
