/*
 * Checks when an AsyncLoader shows a value, progress or an error: on reload, on a session change
 * and under timed refreshing. Its source answers with the number of computations started so far,
 * so a compared value tells which run produced it. Each test gets a new session controller whose
 * restore has finished before a loader is built on it. Plain checks look at the state right after
 * a call, while QTRY checks run the event loop in which the delayed answers arrive.
 */
#include "core/SessionController.h"
#include "core/SessionRepository.h"
#include "core/async/AsyncLoader.h"
#include "platform/InMemoryPreferences.h"
#include "platform/InMemorySecureStore.h"
#include "support/AwaitTask.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace zelk;
using namespace Qt::Literals::StringLiterals;

namespace {

// Answers with the number of computations so far, a little later; fails while `failing`.
struct CountingSource {
    int computed = 0;
    bool failing = false;

    AsyncLoader<int>::Compute compute() {
        // The function captures the source itself, so a test declares the source before the loader
        // that uses it.
        return [this](Session) -> QCoro::Task<int> {
            // Counted and read before the wait: failing runs also use up a number, and changing
            // `failing` later affects only later runs.
            const int answer = ++computed;
            const bool fail = failing;
            co_await QCoro::sleepFor(10ms);
            if (fail)
                throw std::runtime_error("service unavailable");
            co_return answer;
        };
    }
};

} // namespace

// A loader keeps the value it shows while computing it again, and starts from nothing for
// another session or after a failure.
class AsyncLoaderTest : public QObject {
    Q_OBJECT

    InMemorySecureStore m_store;
    InMemoryPreferences m_preferences;
    std::unique_ptr<SessionRepository> m_repository;
    std::unique_ptr<SessionController> m_session;

private slots:
    void init() {
        m_repository = std::make_unique<SessionRepository>(m_store, m_preferences);
        m_session = std::make_unique<SessionController>(*m_repository);
        QTRY_VERIFY(m_session->state().hasRestored);
    }

    void cleanup() {
        // The controller was built on a reference to the repository, so it goes first.
        m_session.reset();
        m_repository.reset();
    }

    void reloadKeepsTheValueWhileRefreshing() {
        CountingSource source;
        AsyncLoader<int> loader(*m_session, source.compute());
        // Constructing the loader already starts the first computation. With no value yet, it
        // counts as loading, not refreshing.
        QVERIFY(loader.isLoading());
        QVERIFY(!loader.isRefreshing());
        QTRY_VERIFY(loader.state().hasData());
        QCOMPARE(loader.state().data(), 1);

        loader.reload();
        QVERIFY(loader.isRefreshing());
        QVERIFY(!loader.isLoading());
        QCOMPARE(loader.valueVariant(), QVariant(1));
        QTRY_VERIFY(!loader.isRefreshing());
        QCOMPARE(loader.state().data(), 2);

        // A failed refresh shows the failure; retrying it shows progress, not the failure.
        source.failing = true;
        loader.reload();
        QTRY_VERIFY(loader.hasError());
        QVERIFY(!loader.isRefreshing());
        QCOMPARE(loader.errorText(), u"service unavailable"_s);
        source.failing = false;
        loader.reload();
        // The failure left no value to keep, so this retry is a load from nothing and not a
        // refresh.
        QVERIFY(loader.isLoading());
        QVERIFY(!loader.isRefreshing());
        QVERIFY(!loader.valueVariant().isValid());
        // Runs 1 and 2 answered, run 3 failed, and the retry is run 4.
        QTRY_COMPARE(loader.valueVariant(), QVariant(4));
    }

    void anotherSessionStartsFromNothing() {
        CountingSource source;
        AsyncLoader<int> loader(*m_session, source.compute());
        QTRY_VERIFY(loader.state().hasData());
        zelk::test::await(m_session->save(Session{.authToken = u"t"_s,
                                                  .userId = u"u"_s,
                                                  .deviceId = u"d"_s,
                                                  .deviceName = u"test"_s,
                                                  .hasRestored = true}));
        QVERIFY(loader.isLoading());
        QVERIFY(!loader.valueVariant().isValid());
        // One computation for the first session and exactly one more for the saved one.
        QTRY_COMPARE(loader.valueVariant(), QVariant(2));
    }

    void keptFreshOnlyWhileAKeeperLives() {
        CountingSource source;
        AsyncLoader<int> loader(*m_session, source.compute());
        auto first = std::make_unique<QObject>();
        auto second = std::make_unique<QObject>();
        loader.setRefreshInterval(30ms);
        loader.keepFreshWhile(first.get());
        loader.keepFreshWhile(second.get());
        // The first load plus at least two timed refreshes, without a call to reload().
        QTRY_VERIFY(source.computed >= 3);
        first.reset();
        const int afterFirst = source.computed;
        // One living keeper is enough to go on refreshing.
        QTRY_VERIFY(source.computed > afterFirst);
        second.reset();
        // A computation already under way may still finish; the count is taken after it.
        QTRY_VERIFY(!loader.isRefreshing() && !loader.isLoading());
        const int stopped = source.computed;
        // Four intervals of 30 ms, time enough for a timer left running to raise the count.
        QTest::qWait(120);
        QCOMPARE(source.computed, stopped);
    }
};

QTEST_GUILESS_MAIN(AsyncLoaderTest)
#include "tst_asyncloader.moc"
