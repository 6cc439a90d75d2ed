#pragma once

#include <QGuiApplication>

#include <memory>

namespace tavelin {

// A QGuiApplication for fonts and pictures while a command draws, made only when there is none yet.
// Without a platform chosen in QT_QPA_PLATFORM it runs offscreen, so no display is needed.
class DrawingApplication {
public:
    DrawingApplication();
    DrawingApplication(const DrawingApplication&) = delete;
    DrawingApplication& operator=(const DrawingApplication&) = delete;

private:
    int m_argc = 1;
    char m_name[12] = "tavelin-cli";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};

}  // namespace tavelin
