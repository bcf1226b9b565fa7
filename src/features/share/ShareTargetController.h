#pragma once

#include "core/PendingOperation.h"
#include "core/Session.h"
#include "models/Contact.h"
#include "share/SharedItem.h"
#include "zelkcore.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

namespace zelk {

class ApiClient;
class AppContext;
class AppRouter;
class InboxController;
class PendingShareController;
class SessionController;

// The state of the share screen: which body it shows (nothing to send, signed out, or the
// preview with the list of conversations), the comment, and the one send at a time that puts
// the pending share into the chosen conversation and opens it. The list itself is an
// InboxListModel in share-target mode, searched by its own field.
class ZELKCORE_EXPORT ShareTargetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Body body READ body NOTIFY bodyChanged)
    Q_PROPERTY(QString title READ title NOTIFY shareChanged)
    // The kinds of the items, "Фото · Файл".
    Q_PROPERTY(QString itemKinds READ itemKinds NOTIFY shareChanged)
    Q_PROPERTY(QString comment MEMBER m_comment NOTIFY commentChanged)
    // Busy while a share is sent; its error line shows under the search field.
    Q_PROPERTY(zelk::PendingOperation* sending READ sending CONSTANT)
    // The inbox has not loaded yet.
    Q_PROPERTY(bool contactsLoading READ contactsLoading NOTIFY contactsChanged)
    // "Не удалось загрузить контакты: …" when the inbox failed to load, else "".
    Q_PROPERTY(QString contactsFailure READ contactsFailure NOTIFY contactsChanged)

public:
    enum Body { EmptyShare, SignedOutShare, SharePreview };
    Q_ENUM(Body)

    // Over the holders of the current composition root.
    explicit ShareTargetController(QObject* parent = nullptr);
    explicit ShareTargetController(AppContext& context, QObject* parent = nullptr);

    Body body() const;
    QString title() const;
    QString itemKinds() const;
    PendingOperation* sending() const { return m_sending; }
    bool contactsLoading() const;
    QString contactsFailure() const;

    // Forgets the pending share and goes to the inbox (`_close`).
    Q_INVOKABLE void close();
    // Goes to the sign-in form; the pending share stays.
    Q_INVOKABLE void signIn();
    // Sends the pending share into `contact`'s room, then opens it (`_sendToContact`).
    Q_INVOKABLE void sendToContact(const zelk::Contact& contact);
    // What the avatar of a row shows (`_ContactList._initials`).
    Q_INVOKABLE static QString initials(const QString& label);

signals:
    void bodyChanged();
    void shareChanged();
    void commentChanged();
    void contactsChanged();

private:
    QCoro::Task<> send(Session session, QList<SharedItem> items, QString roomId, QString comment);

    QPointer<ApiClient> m_api;
    QPointer<SessionController> m_session;
    QPointer<PendingShareController> m_pendingShare;
    QPointer<InboxController> m_inbox;
    QPointer<AppRouter> m_router;
    PendingOperation* const m_sending;
    QString m_comment;
};

} // namespace zelk
