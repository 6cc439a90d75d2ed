// SIGTERM, SIGINT and SIGHUP make the designer's close request, as closing the window does.

#include "app/designerfixture.h"
#include "app/testrunner.h"

#include "app/shell/terminationrequests.h"
#include "model/terminationsignals.h"

#include <pthread.h>

namespace tavelin::test {

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void aSignalMakesTheCloseRequest_data();
    void aSignalMakesTheCloseRequest();
};

void TerminationTest::aSignalMakesTheCloseRequest_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("SIGTERM, unsaved work dropped") << SIGTERM << Answer::No << true;
    QTest::newRow("SIGINT, close cancelled") << SIGINT << Answer::Cancel << false;
    QTest::newRow("SIGHUP, unsaved work dropped") << SIGHUP << Answer::No << true;
}

void TerminationTest::aSignalMakesTheCloseRequest()
{
    QFETCH(int, signal);
    QFETCH(Answer, answer);
    QFETCH(bool, closes);
    ProgramFolder folder;
    auto d = startQuietDesigner(folder);
    (*d)->show();
    paintHexes(**d, 3, 1, {{4, 4}});
    d->prompts.answers = {answer};

    // Only this thread holds the signals back, and the signal is sent to it alone: the test
    // program's other threads never see it.
    TerminationSignals heldSignals;
    TerminationRequests termination(heldSignals, **d);
    QVERIFY(::pthread_kill(::pthread_self(), signal) == 0);
    QTRY_COMPARE(d->prompts.questions.size(), std::size_t(1));
    QCOMPARE(d->prompts.questions[0].title, std::string("Save Map First?"));
    QCOMPARE((*d)->isVisible(), !closes);
    QCOMPARE(std::filesystem::exists(folder.path() / "UndoFile0"), !closes);
    QCOMPARE(heldSignals.take(), 0);
}

KORVANE_APP_TEST(TerminationTest);

}  // namespace tavelin::test

#include "termination_test.moc"
