#pragma once

#include "core/RoutePage.h"
#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zelk {

// The app's one router. It keeps the page stack and emits navigation requests; the QML
// RouterView presents them. Locations are path texts whose parameter segments are
// percent-encoded; screens receive the decoded values.
class ZELKCORE_EXPORT AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through AppContext.appRouter")
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY locationChanged)
    // The conversation open over the inbox, empty when none: the inbox's selected row.
    Q_PROPERTY(QString openRoomId READ openRoomId NOTIFY locationChanged)
    // The stack's pages, bottom first, for a presenter that lays them out again.
    Q_PROPERTY(QVariantList pageList READ pageList NOTIFY locationChanged)

public:
    // `launchLocation` is what the platform asks for at launch; "/" or empty means /bootstrap.
    explicit AppRouter(const QString& launchLocation = {}, QObject* parent = nullptr);

    QString location() const;
    bool canGoBack() const { return m_stack.size() > 1; }
    QString openRoomId() const;
    QVariantList pageList() const;
    QList<RoutePage> pages() const { return m_stack; }

    // The page for a location: the first route in table order that matches, or the error
    // page naming the failure.
    RoutePage match(const QString& location);

    // Shows the start location; called once the presenter is listening.
    Q_INVOKABLE void start();
    // Replaces the whole stack with the page for `location`.
    Q_INVOKABLE void go(const QString& location);
    // Adds the page for `location` on top; going back returns to the page below.
    Q_INVOKABLE void push(const QString& location);
    // Opens a conversation from the inbox: it takes the place of the conversation already open
    // over the inbox, so switching chats never piles them up; otherwise it is pushed.
    Q_INVOKABLE void showChat(const QString& location);
    // Removes the top page; returns false (and does nothing) when it is the only one.
    Q_INVOKABLE bool back();

    // Locations of parameterised routes, with the id encoded as one path segment.
    Q_INVOKABLE static QString chatLocation(const QString& roomId);
    Q_INVOKABLE static QString profileLocation(const QString& userId);

signals:
    void goRequested(const zelk::RoutePage& page);
    void pushRequested(const zelk::RoutePage& page);
    // The top page gives way to `page`.
    void replaceTopRequested(const zelk::RoutePage& page);
    void backRequested();
    void locationChanged();

private:
    QString m_startLocation;
    QList<RoutePage> m_stack;
    int m_nextKey = 1;
};

} // namespace zelk
