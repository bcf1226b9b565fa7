/*
 * Turns location texts into pages and keeps them in a stack whose last entry is the current page.
 * Navigation changes the stack first and emits afterwards: a request signal that says how to
 * present the change, then locationChanged, so handlers of either already read the new stack.
 * Until the first navigation the stack is empty and the location is an empty text.
 */
#include "core/AppRouter.h"

#include "core/AppRoutes.h"

#include <QLoggingCategory>
#include <QUrl>

#include <optional>

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcRouter, "zelk.router")

const QString bootstrapLocation = QStringLiteral("/bootstrap");

// The path of a location without query or fragment, and without a trailing slash.
QString pathOf(const QString& location) {
    // "/chat/a/?x=1#y" gives "/chat/a". The size check keeps a lone "/" from becoming empty.
    QString path = location.section(u'#', 0, 0).section(u'?', 0, 0);
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The decoded parameters when `path` matches `pattern`, segment by segment.
std::optional<QVariantMap> matchPattern(const QString& pattern, const QString& path) {
    // The leading slash yields an empty first segment on both sides, so "/chat/:roomId" has three
    // segments and can't match "/chat".
    const QStringList expected = pattern.split(u'/');
    const QStringList actual = path.split(u'/');
    if (expected.size() != actual.size())
        return std::nullopt;
    QVariantMap parameters;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        if (expected[i].startsWith(u':')) {
            if (actual[i].isEmpty())
                return std::nullopt;
            // Decoding comes after splitting, so an encoded slash stays inside its segment:
            // "/chat/a%2Fb" gives roomId "a/b".
            parameters.insert(expected[i].mid(1), QUrl::fromPercentEncoding(actual[i].toUtf8()));
        } else if (expected[i] != actual[i]) {
            return std::nullopt;
        }
    }
    return parameters;
}

const QString inboxScreen = QStringLiteral("ChatsScreen");
const QString chatScreen = QStringLiteral("ChatRoomScreen");

QUrl screenUrl(const QString& qmlFile) {
    return QUrl(QStringLiteral("qrc:/Zelk/") + qmlFile);
}

} // namespace

// The full launch text is kept, not just its path, so a query stays part of the page's location.
AppRouter::AppRouter(const QString& launchLocation, QObject* parent)
    : QObject(parent)
    , m_startLocation(pathOf(launchLocation).isEmpty() || pathOf(launchLocation) == u"/"
                          ? bootstrapLocation
                          : launchLocation) {}

QString AppRouter::location() const {
    return m_stack.isEmpty() ? QString() : m_stack.constLast().location;
}

QString AppRouter::openRoomId() const {
    // The depth must be exactly two: a chat with another page above it, or one opened over a
    // profile, gives an empty id.
    const bool chatOverInbox =
        m_stack.size() == 2 && m_stack[0].screen == inboxScreen && m_stack[1].screen == chatScreen;
    return chatOverInbox ? m_stack[1].properties.value(QStringLiteral("roomId")).toString()
                         : QString();
}

QVariantList AppRouter::pageList() const {
    QVariantList pages;
    pages.reserve(m_stack.size());
    for (const RoutePage& page : m_stack)
        pages.append(QVariant::fromValue(page));
    return pages;
}

RoutePage AppRouter::match(const QString& location) {
    RoutePage page;
    // Each call uses up a key, even when nothing matches or the page never reaches the stack, so
    // keys on the stack may have gaps.
    page.key = m_nextKey++;
    page.location = location;
    const QString path = pathOf(location);
    if (path.startsWith(u'/')) {
        for (const RouteDefinition& route : appRoutes()) {
            if (auto parameters = matchPattern(route.pattern, path)) {
                page.screen = route.screen;
                page.source = screenUrl(route.qmlFile);
                page.properties = *parameters;
                page.sliding = route.sliding;
                return page;
            }
        }
    }
    qCWarning(lcRouter) << "no route for location" << location;
    page.screen = QStringLiteral("NavigationErrorPage");
    page.source = screenUrl(QStringLiteral("core/NavigationErrorPage.qml"));
    page.properties.insert(QStringLiteral("message"),
                           QStringLiteral("No route for location: %1").arg(location));
    return page;
}

void AppRouter::start() {
    go(m_startLocation);
}

void AppRouter::go(const QString& location) {
    const RoutePage page = match(location);
    m_stack = {page};
    emit goRequested(page);
    emit locationChanged();
}

void AppRouter::push(const QString& location) {
    const RoutePage page = match(location);
    m_stack.append(page);
    emit pushRequested(page);
    emit locationChanged();
}

void AppRouter::showChat(const QString& location) {
    if (openRoomId().isEmpty()) {
        push(location);
        return;
    }
    const RoutePage page = match(location);
    // A non-empty room id means the stack is inbox plus chat, so there is a last page to replace
    // and back still leads to the inbox.
    m_stack.last() = page;
    emit replaceTopRequested(page);
    emit locationChanged();
}

bool AppRouter::back() {
    if (!canGoBack())
        return false;
    m_stack.removeLast();
    emit backRequested();
    emit locationChanged();
    return true;
}

QString AppRouter::chatLocation(const QString& roomId) {
    return QStringLiteral("/chat/") + QString::fromUtf8(QUrl::toPercentEncoding(roomId));
}

QString AppRouter::profileLocation(const QString& userId) {
    // An empty id gives "/profile/", which matches as "/profile" and so opens the route without a
    // userId.
    return QStringLiteral("/profile/") + QString::fromUtf8(QUrl::toPercentEncoding(userId));
}

} // namespace zelk
