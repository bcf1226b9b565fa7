/*
 * Holds an edited copy of a profile and saves it: texts and pictures change locally, and uploads
 * start with saveProfile. A picked avatar leaves through cropRequested and comes back through
 * setCroppedAvatar, while a picked cover is kept at once. The save uploads new pictures first,
 * because the request body needs their addresses, then sends the PUT with a possible second try,
 * and after that reloads the shown profiles and the inbox. m_saving carries the busy flag and the
 * error line, which picking a file also uses.
 */
#include "features/profile/ProfileEditor.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/async/ProfileViewLoaders.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/attachments/PickedFileReading.h"
#include "features/profile/ProfileEditRules.h"
#include "features/profile/ProfileRules.h"
#include "platform/FilePicker.h"
#include "widgets/ContactAvatar.h"

#include <QCoro/QCoroTimer>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {
QString dataUrl(const QByteArray& bytes, const QString& mimeType) {
    return u"data:%1;base64,"_s.arg(mimeType) + QString::fromLatin1(bytes.toBase64());
}
} // namespace

ProfileEditor::ProfileEditor(QObject* parent)
    : QObject(parent)
    , m_context(AppContext::current())
    , m_apiClient(m_context.apiClientProvider())
    , m_session(m_context.sessionProvider())
    , m_saving(new PendingOperation(this)) {
    connect(m_saving, &PendingOperation::busyChanged, this, &ProfileEditor::savingChanged);
    connect(m_saving, &PendingOperation::errorTextChanged, this, &ProfileEditor::errorTextChanged);
    connect(m_saving, &PendingOperation::succeeded, this, &ProfileEditor::saved);
    // Body and token are taken by value, so the coroutine's frame owns them while the request is
    // in flight.
    m_put = [this](QJsonObject body, QString token) -> QCoro::Task<> {
        auto request = m_apiClient->putJson(u"/v1/profile"_s, body, token, saveReceiveLimit);
        co_await std::move(request);
    };
}

// Picked picture bytes are left alone, so a new avatar or cover still wins over the addresses of
// the profile set here. picturesChanged is needed all the same, since those addresses are the
// fallback.
void ProfileEditor::setProfile(const Profile& profile) {
    m_profile = profile;
    m_name = profile.displayName;
    m_about = profileedit::truncatedVisible(profile.about, profileedit::aboutLimit);
    m_city = profile.city;
    m_website = profile.website;
    emit profileChanged();
    emit textsChanged();
    emit picturesChanged();
}

void ProfileEditor::setAbout(const QString& about) {
    const QString kept = profileedit::truncatedVisible(about, profileedit::aboutLimit);
    // Compares with the input too, not just with the stored text. At 150 characters, typing one
    // more gives kept equal to m_about but not to about, so textsChanged still goes out and a
    // bound field can return to the cut text.
    if (kept == m_about && kept == about)
        return;
    m_about = kept;
    emit textsChanged();
}

int ProfileEditor::aboutLength() const {
    return profileedit::visibleLength(m_about);
}

QString ProfileEditor::initials() const {
    const QString name = m_name.trimmed();
    // A blank name falls back to the user id, so the initials follow the name as it is typed,
    // before any save.
    return profile::buildInitials(name.isEmpty() ? m_profile.userId : name);
}

QString ProfileEditor::websiteHint() const {
    return u"https://"_s + profile::webHost(m_context.serverUrl()) + u'/' + m_profile.userId;
}

QString ProfileEditor::avatarSource() const {
    if (!m_avatarBytes.isEmpty())
        return dataUrl(m_avatarBytes, u"image/png"_s);
    return resolveAvatarUrl(m_profile.avatarUrl, m_context.serverUrl());
}

QString ProfileEditor::coverSource() const {
    if (!m_coverBytes.isEmpty())
        return dataUrl(m_coverBytes, u"image/jpeg"_s);
    return resolveAvatarUrl(m_profile.coverUrl, m_context.serverUrl());
}

bool ProfileEditor::saving() const {
    return m_saving->busy();
}

QString ProfileEditor::errorText() const {
    return m_saving->errorText();
}

Session ProfileEditor::session() const {
    // The session controller is held weakly; once it is gone an empty Session stands in, and
    // saveProfile then stops at its empty token.
    return m_session ? m_session->state() : Session();
}

// Pictures

void ProfileEditor::pickAvatar() {
    if (!saving())
        startDetached(pickPicture(true), u"Avatar pick"_s);
}

void ProfileEditor::pickCover() {
    if (!saving())
        startDetached(pickPicture(false), u"Cover pick"_s);
}

QCoro::Task<> ProfileEditor::pickPicture(bool avatar) {
    FilePicker* picker = m_context.filePicker();
    if (!picker)
        co_return;
    // The editor can be destroyed while the picker is open or the file is being read, so self is
    // tested after both waits before any member is used.
    QPointer self = this;
    try {
        auto picking = picker->pickImage();
        const std::optional<PickedFile> picked = co_await std::move(picking);
        if (!self || !picked)
            co_return;
        auto reading = readPickedFile(*picked);
        const QByteArray bytes = co_await std::move(reading);
        if (!self || bytes.isEmpty())
            co_return;
        // The avatar is not stored here: an earlier cropped one stays in place until
        // setCroppedAvatar delivers its replacement. The cover needs no second step and is kept
        // below.
        if (avatar) {
            emit cropRequested(bytes, picked->name);
            co_return;
        }
        m_coverBytes = bytes;
        m_coverFileName = picked->name.isEmpty() ? u"cover.jpg"_s : picked->name;
        m_saving->setErrorText({});
        emit picturesChanged();
    } catch (...) {
        // m_saving is a child of the editor and dies with it, so it must not be reached without
        // this test.
        if (self)
            m_saving->setErrorText(
                failureLine(u"Не удалось прочитать файл: "_s, std::current_exception()));
    }
}

void ProfileEditor::setCroppedAvatar(const QByteArray& png, const QString& fileName) {
    // An empty result leaves the previous avatar, its file name and the error line as they were.
    if (png.isEmpty())
        return;
    m_avatarBytes = png;
    m_avatarFileName = fileName.isEmpty() ? u"avatar.png"_s : fileName;
    m_saving->setErrorText({});
    emit picturesChanged();
}

// Saving

void ProfileEditor::saveProfile() {
    const Session current = session();
    if (current.authToken.isEmpty())
        return;
    // The session is copied into the task, so both uploads and the PUT use the same token even if
    // the user's session changes meanwhile.
    m_saving->run([this, current] { return save(current); },
                  [](std::exception_ptr failure) {
                      return failureLine(u"Не удалось сохранить профиль: "_s, failure);
                  });
}

QCoro::Task<QString> ProfileEditor::upload(QByteArray bytes, QString fileName, QString mimeType,
                                           QString token) {
    auto uploading = MessagesApi(m_apiClient).uploadAttachment(bytes, fileName, mimeType, token);
    const UploadedFile uploaded = co_await m_saving->guard(std::move(uploading));
    co_return uploaded.url;
}

// Runs strictly in order: avatar, cover, PUT, reloads. A failed upload throws out of here, so no
// PUT is sent with a missing address. Without a new picture the profile's current address goes
// into the body unchanged.
QCoro::Task<> ProfileEditor::save(Session session) {
    QString avatarUrl = m_profile.avatarUrl;
    if (!m_avatarBytes.isEmpty()) {
        auto uploading = upload(m_avatarBytes, m_avatarFileName, u"image/png"_s, session.authToken);
        avatarUrl = co_await std::move(uploading);
    }
    QString coverUrl = m_profile.coverUrl;
    if (!m_coverBytes.isEmpty()) {
        auto uploading = upload(m_coverBytes, m_coverFileName, u"image/jpeg"_s, session.authToken);
        coverUrl = co_await std::move(uploading);
    }
    // Trimming happens here and not in the setters, so spaces stay in the inputs while the user
    // types.
    const QJsonObject body{
        {u"displayName"_s, m_name.trimmed()}, {u"about"_s, m_about.trimmed()},
        {u"avatarUrl"_s, avatarUrl},          {u"coverUrl"_s, coverUrl},
        {u"city"_s, m_city.trimmed()},        {u"website"_s, m_website.trimmed()},
    };
    auto saving = saveProfileWithRetry(body, session.authToken);
    co_await m_saving->guard(std::move(saving));

    // Every profile shown reloads: this user's own, under every key it is shown by.
    AppContext& context = m_context;
    // Reached after a successful PUT, since a failure has already thrown. The user's own profile
    // view is loaded under two keys, the empty string and the user id, and both need the reload.
    context.profileProvider()->reload();
    context.profileViewProvider()->loader(QString()).reload();
    context.profileViewProvider()->loader(m_profile.userId).reload();
    startDetached(context.contactsProvider()->refresh(), u"Inbox refresh"_s);
}

QCoro::Task<> ProfileEditor::saveProfileWithRetry(QJsonObject body, QString token) {
    QPointer self = this;
    // C++ does not allow co_await inside a catch handler, so the failure is kept here and the
    // pause and second attempt happen after the block.
    std::exception_ptr first;
    try {
        auto attempt = m_put(body, token);
        co_await std::move(attempt);
        co_return;
    } catch (...) {
        first = std::current_exception();
    }
    // Other failures go straight to the caller. A transient one leads to one more PUT after 700 ms
    // with the same body, so the pictures are not uploaded again for it; if that fails too, its
    // own exception goes out.
    if (!profileedit::isTransientSaveFailure(failureText(first)))
        std::rethrow_exception(first);
    auto pause = QCoro::sleepFor(retryPause);
    co_await std::move(pause);
    // The editor may have been closed during the pause; m_put belongs to it, so the second attempt
    // is dropped.
    if (!self)
        co_return;
    auto attempt = m_put(body, token);
    co_await std::move(attempt);
}

} // namespace zelk
