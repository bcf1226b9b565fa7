#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "platform/InMemoryShareService.h"
#include "share/PendingShareController.h"
#include "share/SharedIntentController.h"
#include "support/InMemoryPlatform.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace zelk {

namespace {

const SharedItem picture{.path = u"/tmp/a.png"_s, .type = SharedItemType::Image};
const SharedItem document{.path = u"/tmp/b.pdf"_s, .type = SharedItemType::File};

} // namespace

// The app-wide receiver: shared items become the pending share and open the share screen,
// once the start screen has routed the user.
class SharedIntentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<AppContext> m_context;
    InMemoryShareService* m_service = nullptr;

    void makeContext(QList<SharedItem> startItems) {
        PlatformLayers platform = test::inMemoryPlatform(QUrl(u"http://127.0.0.1:1"_s));
        auto service = std::make_unique<InMemoryShareService>(std::move(startItems));
        m_service = service.get();
        platform.shareService = std::move(service);
        m_context = std::make_unique<AppContext>(std::move(platform));
    }
    AppRouter& router() { return *m_context->appRouter(); }
    PendingShareController& pending() { return *m_context->pendingShareProvider(); }

private slots:
    void cleanup() { m_context.reset(); }

    void startUpItemsWaitForTheStartScreenAndAreHandledOnce() {
        makeContext({picture, document});
        router().start();
        SharedIntentController bridge(*m_context);
        QCOMPARE(pending().state()->items, (QList<SharedItem>{picture, document}));
        QVERIFY(m_service->initialItems().isEmpty());
        QTest::qWait(20);
        // The start screen's own move must not cover the share screen.
        QCOMPARE(router().location(), u"/bootstrap"_s);
        router().go(u"/signin"_s);
        QTRY_COMPARE(router().location(), u"/share"_s);

        // A second bridge (a reloaded root) finds nothing left to handle.
        pending().clear();
        SharedIntentController again(*m_context);
        QVERIFY(!pending().hasShare());
    }

    void laterSharesReplaceThePendingShare() {
        makeContext({});
        router().start();
        router().go(u"/chats"_s);
        SharedIntentController bridge(*m_context);
        QVERIFY(!pending().hasShare());

        m_service->share({});
        QTest::qWait(20);
        QCOMPARE(router().location(), u"/chats"_s);

        m_service->share({picture});
        QTRY_COMPARE(router().location(), u"/share"_s);
        m_service->share({document});
        QCOMPARE(pending().state()->items, QList<SharedItem>{document});

        // Only blank paths: the earlier share stays, the share screen opens all the same.
        router().go(u"/chats"_s);
        m_service->share({{.path = u"  "_s, .type = SharedItemType::File}});
        QTRY_COMPARE(router().location(), u"/share"_s);
        QCOMPARE(pending().state()->items, QList<SharedItem>{document});
    }
};

} // namespace zelk

QTEST_GUILESS_MAIN(zelk::SharedIntentTest)
#include "tst_sharedintent.moc"
