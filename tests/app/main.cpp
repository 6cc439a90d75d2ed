// Runs the designer's QtTest classes offscreen. `app_tests` runs them all; `app_tests CLASS [QtTest
// options]` runs one class.

#include "app/testrunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The designer writes its desktop files into the user's data folder and keeps its single-instance
    // socket in the runtime folder: the tests give it folders of their own.
    QTemporaryDir desktop;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_DATA_HOME", desktop.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qunsetenv("TAVELIN_HOME");
    // The desktop's cache tools run detached after the designer registers its file type; the real
    // ones would still be writing into a test's folder after it is gone, and leave it behind. The
    // tests find stand-ins that do nothing first on the PATH.
    QTemporaryDir tools;
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        QFile script(tools.filePath(QString::fromLatin1(tool)));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", tools.path().toLocal8Bit() + ':' + qgetenv("PATH"));

    QApplication application(argc, argv);
    QStringList arguments = application.arguments();
    QString only;
    if (arguments.size() > 1 && !arguments[1].startsWith('-')) {
        only = arguments[1];
        arguments.removeAt(1);
    }
    int failures = 0;
    bool ran = false;
    for (const auto& test : tavelin::test::registeredTests()) {
        if (!only.isEmpty() && only != QString::fromStdString(test.name))
            continue;
        ran = true;
        const std::unique_ptr<QObject> object = test.make();
        failures += QTest::qExec(object.get(), arguments);
    }
    if (!ran) {
        qWarning("no test class named %s", qPrintable(only));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
