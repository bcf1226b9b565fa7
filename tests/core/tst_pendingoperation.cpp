/*
 * Runs coroutine bodies through PendingOperation and watches its busy flag, its error text and its
 * signals. A run marks the operation busy until the body ends; a thrown exception goes through the
 * describe callback and becomes errorText. Short timers keep the bodies suspended long enough to
 * look at the state in between, and the event loop has to turn before they can go on.
 */
#include "core/PendingOperation.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using zelk::PendingOperation;

namespace {

// An exception_ptr can only be inspected by throwing it again. Only std::exception types are
// caught here, so bodies in these tests must throw nothing else.
QString describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QStringLiteral("Ошибка: %1").arg(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<int> answerLater(int value) {
    auto pause = QCoro::sleepFor(10ms);
    co_await std::move(pause);
    co_return value;
}

} // namespace

// The helper every network operation of a view-model runs through.
class PendingOperationTest : public QObject {
    Q_OBJECT

private slots:
    void busyWhileRunningAndRefusesASecondRun() {
        QObject owner;
        auto* operation = new PendingOperation(&owner);
        int result = 0;
        QSignalSpy succeeded(operation, &PendingOperation::succeeded);

        const bool started = operation->run(
            [&]() -> QCoro::Task<> {
                // guard() wraps the awaited task, and the body resumes with its value, here 7, as
                // long as the owner is alive.
                auto answer = operation->guard(answerLater(7));
                result = co_await std::move(answer);
            },
            describe);
        QVERIFY(started);
        QVERIFY(operation->busy());
        // The first body is still waiting on its timer, so this run is refused with false and its
        // body is not queued for later.
        QVERIFY(!operation->run([]() -> QCoro::Task<> { co_return; }, describe));

        QVERIFY(succeeded.wait(1000));
        QVERIFY(!operation->busy());
        QCOMPARE(result, 7);
        QCOMPARE(operation->errorText(), QString());
    }

    void failureBecomesTheLineAndTheNextRunClearsIt() {
        QObject owner;
        auto* operation = new PendingOperation(&owner);
        QSignalSpy busy(operation, &PendingOperation::busyChanged);

        operation->run(
            []() -> QCoro::Task<> {
                auto pause = QCoro::sleepFor(5ms);
                co_await std::move(pause);
                throw std::runtime_error("refused");
            },
            describe);
        QTRY_VERIFY(!operation->busy());
        QCOMPARE(operation->errorText(), QStringLiteral("Ошибка: refused"));
        // One change to busy and one back to idle. A failed run ends the busy state just as a
        // successful one does.
        QCOMPARE(busy.count(), 2);

        operation->run(
            []() -> QCoro::Task<> {
                auto pause = QCoro::sleepFor(5ms);
                co_await std::move(pause);
            },
            describe);
        // Checked while the second body is still asleep: the old error goes away when a run
        // starts, not when it succeeds.
        QCOMPARE(operation->errorText(), QString());
        QTRY_VERIFY(!operation->busy());
        QCOMPARE(operation->errorText(), QString());
    }

    void failureBeforeTheFirstAwaitIsShownToo() {
        QObject owner;
        auto* operation = new PendingOperation(&owner);
        // The body throws before it ever suspends. The failure must still end up in errorText and
        // not escape from run() to the caller.
        operation->run([]() -> QCoro::Task<> { throw std::runtime_error("at once"); }, describe);
        QTRY_VERIFY(!operation->busy());
        QCOMPARE(operation->errorText(), QStringLiteral("Ошибка: at once"));
    }

    void ownerClosedWhileAwaitingStopsTheBody() {
        auto owner = std::make_unique<QObject>();
        auto* operation = new PendingOperation(owner.get());
        bool ranOn = false;
        bool failureDescribed = false;
        operation->run(
            [&]() -> QCoro::Task<> {
                auto answer = operation->guard(answerLater(1));
                co_await std::move(answer);
                ranOn = true;
            },
            [&](std::exception_ptr) {
                failureDescribed = true;
                return QString();
            });
        // Deletes the operation too, since it is a child of owner, while the guarded answer is
        // still 10 ms away.
        owner.reset();

        // Waits well past the 10 ms timer, so a body that wrongly resumed would have set its flag
        // by now. Closing the owner is not a failure either, so the describe callback must stay
        // unused.
        QTest::qWait(50);
        QVERIFY(!ranOn);
        QVERIFY(!failureDescribed);
    }
};

QTEST_GUILESS_MAIN(PendingOperationTest)
#include "tst_pendingoperation.moc"
