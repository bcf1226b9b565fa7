#include "features/chat/ComposerDrafts.h"

#include "features/chat/ChatComposer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>

namespace zelk {

namespace {

Q_LOGGING_CATEGORY(lcDrafts, "zelk.drafts")

QString hashed(const QString& id) {
    return QString::fromLatin1(
        QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

ComposerDrafts::ComposerDrafts(ChatComposer& composer, QString folder)
    : m_composer(composer)
    , m_folder(std::move(folder)) {
    m_saveDelay.setSingleShot(true);
    m_saveDelay.setInterval(saveDelayMs);
    connect(&m_saveDelay, &QTimer::timeout, this, &ComposerDrafts::save);
}

// The last words typed before the conversation closes (or the app quits) are kept too.
ComposerDrafts::~ComposerDrafts() {
    if (m_saveDelay.isActive())
        save();
}

QString ComposerDrafts::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/drafts");
}

void ComposerDrafts::open(const QString& user, const QString& roomId) {
    if (!m_user.isEmpty())
        return;
    m_user = user;
    m_roomId = roomId;
    QFile file(draftPath());
    if (m_composer.text().isEmpty() && file.open(QIODevice::ReadOnly))
        m_composer.setText(QString::fromUtf8(file.readAll()));
    m_pending = m_composer.text();
    connect(&m_composer, &ChatComposer::textChanged, this, &ComposerDrafts::noteText);
}

void ComposerDrafts::noteText() {
    if (m_composer.isEditing() || m_composer.text() == m_pending)
        return;
    m_pending = m_composer.text();
    m_saveDelay.start();
}

void ComposerDrafts::save() {
    m_saveDelay.stop();
    const QString path = draftPath();
    if (m_pending.trimmed().isEmpty()) {
        QFile::remove(path);
        return;
    }
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(m_pending.toUtf8()) < 0 || !file.commit())
        qCWarning(lcDrafts) << "could not keep a draft:" << file.errorString();
}

QString ComposerDrafts::draftPath() const {
    return m_folder + u'/' + hashed(m_user) + u'/' + hashed(m_roomId) + QStringLiteral(".txt");
}

} // namespace zelk
