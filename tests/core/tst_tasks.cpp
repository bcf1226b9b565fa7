/*
 * Tests SharedTask, which lets callers that arrive during a running operation wait for that same
 * operation, and startDetached, which runs a task nobody awaits. The slow helpers count their
 * starts in m_starts, so a test can tell a shared operation from a second one. awaitValue waits
 * for a task in plain test code and passes on its value or its exception.
 */
#include "core/SharedTask.h"
#include "core/StartDetached.h"
#include "support/AwaitTask.h"

#include <QCoroTimer>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

// The shared coroutine helpers: one running operation for many callers, and detached tasks.
class TasksTest : public QObject {
    Q_OBJECT

    int m_starts = 0;

    // The count goes up when the body starts, before the pause, so it shows the operations begun
    // and not those finished.
    QCoro::Task<int> slowAnswer(int value) {
        ++m_starts;
        auto pause = QCoro::sleepFor(20ms);
        co_await std::move(pause);
        co_return value;
    }

    QCoro::Task<int> slowFailure() {
        ++m_starts;
        auto pause = QCoro::sleepFor(20ms);
        co_await std::move(pause);
        throw std::runtime_error("refused");
    }

private slots:
    void init() { m_starts = 0; }

    void callersWhileRunningShareOneOperation() {
        zelk::SharedTask<int> shared;
        auto first = shared.run([this] { return slowAnswer(1); });
        // This callable is not run at all, since the first operation is still going. The caller
        // gets 1 and not 2, and m_starts stays at 1.
        auto second = shared.run([this] { return slowAnswer(2); });
        QVERIFY(shared.isRunning());

        QCOMPARE(zelk::test::awaitValue(std::move(second)), 1);
        QCOMPARE(zelk::test::awaitValue(std::move(first)), 1);
        QCOMPARE(m_starts, 1);
        QVERIFY(!shared.isRunning());

        // Results are not kept: once the operation has ended, the next run starts a new one and
        // gets 3.
        QCOMPARE(zelk::test::awaitValue(shared.run([this] { return slowAnswer(3); })), 3);
        QCOMPARE(m_starts, 2);
    }

    void everyCallerGetsTheWholeResult() {
        zelk::SharedTask<QStringList> shared;
        const auto rooms = []() -> QCoro::Task<QStringList> {
            auto pause = QCoro::sleepFor(10ms);
            co_await std::move(pause);
            co_return QStringList{"room-1", "room-2"};
        };
        auto first = shared.run(rooms);
        auto second = shared.run(rooms);
        QCOMPARE(zelk::test::awaitValue(std::move(first)), QStringList({"room-1", "room-2"}));
        // The first caller must not move the list out of the shared result, or this one would
        // receive an empty list.
        QCOMPARE(zelk::test::awaitValue(std::move(second)), QStringList({"room-1", "room-2"}));
    }

    void failureReachesEveryCaller() {
        zelk::SharedTask<int> shared;
        auto first = shared.run([this] { return slowFailure(); });
        // Would answer 2 if it ran on its own, but it joins the failing operation and gets that
        // exception instead.
        auto second = shared.run([this] { return slowAnswer(2); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, zelk::test::awaitValue(std::move(first)));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, zelk::test::awaitValue(std::move(second)));
        QCOMPARE(m_starts, 1);
    }

    void operationOutlivesItsSharedTask() {
        auto shared = std::make_unique<zelk::SharedTask<int>>();
        auto pending = shared->run([this] { return slowAnswer(7); });
        // Dropping the SharedTask neither cancels the operation nor leaves the waiting caller
        // hanging. The pending task still yields 7.
        shared.reset();
        QCOMPARE(zelk::test::awaitValue(std::move(pending)), 7);
    }

    void detachedTaskRunsAndItsFailureIsLogged() {
        bool finished = false;
        zelk::startDetached(
            [](bool& done) -> QCoro::Task<> {
                auto pause = QCoro::sleepFor(5ms);
                co_await std::move(pause);
                done = true;
            }(finished),
            "setting flag");
        QTRY_VERIFY(finished);

        // Has to be set before the warning appears. The test fails if the message does not arrive,
        // so this line is the actual check of the logging.
        QTest::ignoreMessage(QtWarningMsg, "\"failing step\" failed: refused");
        zelk::startDetached(slowFailure(), "failing step");
        // Gives the 20 ms failure time to happen and be logged before the test function ends.
        QTest::qWait(60);
    }
};

QTEST_GUILESS_MAIN(TasksTest)
#include "tst_tasks.moc"
