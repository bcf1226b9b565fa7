/*
 * Lets the user put a pending share into one chosen conversation. What the screen shows is worked
 * out on demand from the session, pending-share and inbox holders, and their change signals are
 * passed on as this object's own. sendToContact checks the preconditions, takes a snapshot of
 * session, items and comment, and starts send through the single PendingOperation. send then
 * awaits the upload and settles the shared holders before it opens the chat. The holders come from
 * the AppContext and are watched through QPointer, not owned.
 */
#include "features/share/ShareTargetController.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/AppRouter.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "features/share/ShareRules.h"
#include "features/share/ShareSender.h"
#include "share/PendingShareController.h"

using namespace Qt::Literals::StringLiterals;

namespace zelk {

ShareTargetController::ShareTargetController(QObject* parent)
    : ShareTargetController(AppContext::current(), parent) {}

// m_sending is a child of this object, so it goes away with the screen; the other pointers are
// borrowed from the context.
ShareTargetController::ShareTargetController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_api(context.apiClientProvider())
    , m_session(context.sessionProvider())
    , m_pendingShare(context.pendingShareProvider())
    , m_inbox(context.contactsProvider())
    , m_router(context.appRouter())
    , m_sending(new PendingOperation(this)) {
    connect(m_session, &SessionController::stateChanged, this, &ShareTargetController::bodyChanged);
    // Two signals, because the body depends on whether there is anything to share, while the title
    // and the kinds depend on its content.
    connect(m_pendingShare, &PendingShareController::stateChanged, this, [this] {
        emit bodyChanged();
        emit shareChanged();
    });
    connect(m_inbox, &InboxController::stateChanged, this, &ShareTargetController::contactsChanged);
}

ShareTargetController::Body ShareTargetController::body() const {
    const auto share = m_pendingShare->state();
    // Tested before the session, so a signed-out user with nothing to share gets EmptyShare, not
    // the sign-in prompt.
    if (!share || share->items.isEmpty())
        return EmptyShare;
    return m_session->state().authToken.isEmpty() ? SignedOutShare : SharePreview;
}

QString ShareTargetController::title() const {
    const auto share = m_pendingShare->state();
    return share ? share->title() : QString();
}

QString ShareTargetController::itemKinds() const {
    const auto share = m_pendingShare->state();
    // Uses limitedItems(), the same list sendToContact sends, so the label names what will really
    // go out.
    return share ? share::itemKinds(share->limitedItems()) : QString();
}

bool ShareTargetController::contactsLoading() const {
    return m_inbox->isLoading();
}

QString ShareTargetController::contactsFailure() const {
    return m_inbox->hasError() ? u"Не удалось загрузить контакты: "_s + m_inbox->errorText()
                               : QString();
}

void ShareTargetController::close() {
    m_pendingShare->clear();
    m_router->go(u"/chats"_s);
}

void ShareTargetController::signIn() {
    m_router->go(u"/signin"_s);
}

void ShareTargetController::sendToContact(const Contact& contact) {
    const Session session = m_session->state();
    const auto share = m_pendingShare->state();
    // A refused tap returns silently. The busy test keeps a second tap from starting another send
    // of the same share.
    if (m_sending->busy() || !share || session.authToken.isEmpty() || contact.roomId.isEmpty())
        return;
    // Everything is captured by value: later edits of the comment or a change of the pending share
    // do not alter a running send, and `contact` need not outlive this call.
    m_sending->run(
        [this, session, items = share->limitedItems(), roomId = contact.roomId,
         comment = m_comment.trimmed()] { return send(session, items, roomId, comment); },
        share::friendlyShareError);
}

QString ShareTargetController::initials(const QString& label) {
    return share::initials(label);
}

// The parameters are taken by value because the coroutine goes on after its caller has returned; a
// reference could dangle by then.
QCoro::Task<> ShareTargetController::send(Session session, QList<SharedItem> items, QString roomId,
                                          QString comment) {
    // This object may be destroyed during the await, so nothing after it may touch a member; the
    // work goes on with these local pointers.
    QPointer self = this;
    // Holders outlive the screen: a share sent after the screen closed is still settled.
    const QPointer<PendingShareController> pendingShare = m_pendingShare;
    const QPointer<InboxController> inbox = m_inbox;
    const QPointer<AppRouter> router = m_router;
    // A local of the coroutine frame, since sendShare takes it by reference and needs it until the
    // await ends.
    const MessagesApi api(m_api);
    auto sending = sendShare(api, std::move(session), roomId, std::move(items), comment);
    // A failure is thrown from here and skips the steps below, so the pending share is kept and no
    // chat is opened.
    co_await std::move(sending);
    // Not awaited: clearing the share and opening the chat do not wait for the inbox, and a failed
    // refresh does not make the send fail.
    if (inbox)
        startDetached(inbox->refresh(), u"refreshing the inbox"_s);
    if (pendingShare)
        pendingShare->clear();
    // Only while the screen still exists, so a user who has left it is not pulled into the chat.
    if (self && router)
        router->go(AppRouter::chatLocation(roomId));
}

} // namespace zelk
