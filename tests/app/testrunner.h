#pragma once

// The designer's tests are QObject classes run by QtTest. Each file registers its class; the runner
// (main.cpp) makes one QApplication and runs them all, or the one named on the command line.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavelin::test {

struct RegisteredTest {
    std::string name;
    std::function<std::unique_ptr<QObject>()> make;
};

inline std::vector<RegisteredTest>& registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

template <typename T> struct RegisterTest {
    explicit RegisterTest(const char* name)
    {
        registeredTests().push_back({name, [] { return std::make_unique<T>(); }});
    }
};

}  // namespace tavelin::test

#define KORVANE_APP_TEST(Class) static const tavelin::test::RegisterTest<Class> registered##Class(#Class)
