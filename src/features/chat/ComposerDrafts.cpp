#include "features/chat/ComposerDrafts.h"

#include "core/StartDetached.h"
#include "features/chat/ChatComposer.h"

#include <QCoroFuture>

namespace zelk {

ComposerDrafts::ComposerDrafts(ChatComposer& composer, DraftFiles& files)
    : m_composer(composer)
    , m_files(&files) {
    m_saveDelay.setSingleShot(true);
    m_saveDelay.setInterval(saveDelayMs);
    connect(&m_saveDelay, &QTimer::timeout, this, &ComposerDrafts::save);
}

// The last words typed before the conversation closes (or the app quits) are kept too.
ComposerDrafts::~ComposerDrafts() {
    if (m_saveDelay.isActive())
        save();
}

void ComposerDrafts::open(const QString& user, const QString& roomId) {
    if (!m_user.isEmpty())
        return;
    m_user = user;
    m_roomId = roomId;
    m_pending = m_composer.text();
    connect(&m_composer, &ChatComposer::textChanged, this, &ComposerDrafts::noteText);
    if (m_composer.text().isEmpty() && m_files)
        startDetached(restore(m_files->read(user, roomId)), QStringLiteral("draft read"));
}

// The stored draft goes into the composer when it comes, unless typing or an edit has begun
// there meanwhile: what the user did stands.
QCoro::Task<> ComposerDrafts::restore(QFuture<QString> reading) {
    const QPointer<ComposerDrafts> self(this);
    const QString stored = co_await std::move(reading);
    if (!self || stored.isEmpty() || !m_composer.text().isEmpty() || m_composer.isEditing())
        co_return;
    m_pending = stored;
    m_composer.setText(stored);
}

void ComposerDrafts::noteText() {
    if (m_composer.isEditing() || m_composer.text() == m_pending)
        return;
    m_pending = m_composer.text();
    m_saveDelay.start();
}

void ComposerDrafts::save() {
    m_saveDelay.stop();
    if (m_files)
        m_files->write(m_user, m_roomId, m_pending);
}

} // namespace zelk
