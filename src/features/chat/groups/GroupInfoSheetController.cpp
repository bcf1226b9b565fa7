/*
 * Loads one group for its sheet and runs the edits made there through the rooms service. Saving,
 * picture upload and member changes go through change(), which hands a coroutine to the one
 * PendingOperation and turns its failure into the sheet's error line. Group data from the service
 * reaches the properties through applyGroup(), which also resets the title and about inputs. The
 * token is read when an action starts and passed by value through its coroutines, so the whole
 * action uses the same one.
 */
#include "features/chat/groups/GroupInfoSheetController.h"

#include "api/ApiClient.h"
#include "api/MessagesApi.h"
#include "api/RoomsApi.h"
#include "core/AppContext.h"
#include "core/PendingOperation.h"
#include "core/SessionController.h"
#include "core/StartDetached.h"
#include "core/inbox/InboxController.h"
#include "features/chat/ChatFailureText.h"
#include "features/chat/attachments/PickedFileReading.h"
#include "features/chat/groups/GroupInviteLink.h"
#include "media/LocalFiles.h"
#include "platform/Clipboard.h"
#include "platform/FilePicker.h"
#include "widgets/ContactAvatar.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zelk {

GroupInfoSheetController::GroupInfoSheetController(QObject* parent)
    : GroupInfoSheetController(AppContext::current(), parent) {}

// The rooms provider is dereferenced at once, so the context must have one and it must outlive
// this object. The API client, session and inbox are held weakly instead and may go away earlier.
GroupInfoSheetController::GroupInfoSheetController(AppContext& context, QObject* parent)
    : QObject(parent)
    , m_rooms(*context.roomsApiProvider())
    , m_apiClient(context.apiClientProvider())
    , m_session(context.sessionProvider())
    , m_inbox(context.contactsProvider())
    , m_clipboard(context.clipboard())
    , m_filePicker(context.filePicker())
    , m_serverUrl(context.serverUrl())
    , m_changing(new PendingOperation(this)) {
    connect(m_changing, &PendingOperation::busyChanged, this,
            &GroupInfoSheetController::isBusyChanged);
}

GroupInfoSheetController::~GroupInfoSheetController() = default;

QString GroupInfoSheetController::token() const {
    return m_session ? m_session->state().authToken : QString();
}

void GroupInfoSheetController::setRoomId(const QString& roomId) {
    // The room is fixed once set: a second id is ignored even when it differs, so one controller
    // serves one group.
    if (!m_roomId.isEmpty() || roomId.isEmpty())
        return;
    m_roomId = roomId;
    emit roomIdChanged();
    load();
}

QString GroupInfoSheetController::shownTitle() const {
    return m_groupInfo ? m_groupInfo->title : m_headerTitle;
}

int GroupInfoSheetController::memberCount() const {
    return m_groupInfo ? int(m_groupInfo->members.size()) : 0;
}

bool GroupInfoSheetController::isOwner() const {
    const QString userId = m_session ? m_session->state().userId : QString();
    // The check for an empty user id keeps a missing session from matching a group whose createdBy
    // is empty as well. Until the group is loaded the answer is false.
    return m_groupInfo && !userId.isEmpty() && m_groupInfo->createdBy == userId;
}

bool GroupInfoSheetController::isBusy() const {
    return m_changing->busy();
}

void GroupInfoSheetController::setTitleInput(const QString& text) {
    if (m_titleInput == text)
        return;
    m_titleInput = text;
    emit titleInputChanged();
}

void GroupInfoSheetController::setAboutInput(const QString& text) {
    if (m_aboutInput == text)
        return;
    m_aboutInput = text;
    emit aboutInputChanged();
}

void GroupInfoSheetController::setMemberInput(const QString& text) {
    if (m_memberInput == text)
        return;
    m_memberInput = text;
    emit memberInputChanged();
}

void GroupInfoSheetController::setLoadingGroup(bool loading) {
    if (m_isLoadingGroup == loading)
        return;
    m_isLoadingGroup = loading;
    emit isLoadingGroupChanged();
}

void GroupInfoSheetController::setSheetError(const QString& text) {
    if (m_sheetError == text)
        return;
    m_sheetError = text;
    emit sheetErrorChanged();
}

void GroupInfoSheetController::applyGroup(const GroupInfo& info) {
    // Replaces what was typed in the title and about inputs, so the reload after a member change
    // also sets them back to the service's values.
    m_groupInfo = info;
    emit groupInfoChanged();
    setTitleInput(info.title);
    setAboutInput(info.about);
}

void GroupInfoSheetController::refreshInbox() {
    if (m_inbox)
        startDetached(m_inbox->refresh(), u"refreshing the inbox"_s);
}

// Loading

void GroupInfoSheetController::load() {
    if (m_roomId.isEmpty())
        return;
    // Runs outside m_changing, so a load neither waits for a change in progress nor makes isBusy()
    // true.
    startDetached(fetchGroup(token()), u"loading a group"_s);
}

QCoro::Task<> GroupInfoSheetController::fetchGroup(QString token) {
    // The controller may be destroyed while the request is awaited. This pointer then turns null,
    // and it is checked before any member is touched again.
    QPointer self = this;
    setLoadingGroup(true);
    setSheetError({});
    std::optional<GroupInfo> info;
    QString failure;
    try {
        auto fetch = m_rooms.fetchGroupInfo(m_roomId, token);
        info = co_await std::move(fetch);
    } catch (...) {
        // The failure ends here as an error line and is not rethrown. addAndReload() and
        // removeAndReload() therefore still refresh the inbox when only the reload failed, since
        // the member change itself went through.
        failure = failureLine(u"Не удалось загрузить группу: "_s, std::current_exception());
    }
    if (!self)
        co_return;
    if (info)
        applyGroup(*info);
    else
        setSheetError(failure);
    setLoadingGroup(false);
}

// Changes

void GroupInfoSheetController::toggleManaging() {
    if (!isOwner() || isBusy())
        return;
    m_isManaging = !m_isManaging;
    emit isManagingChanged();
}

void GroupInfoSheetController::change(const QString& prefix, std::function<QCoro::Task<>()> body) {
    const bool started = m_changing->run(std::move(body), [this, prefix](std::exception_ptr f) {
        const QString line = failureLine(prefix, f);
        setSheetError(line);
        return line;
    });
    // When run() does not start the change, the error already on show stays.
    if (started)
        setSheetError({});
}

// Passes no picture address; uploadAndSave() runs the same save with one.
void GroupInfoSheetController::saveGroup() {
    const QString current = token();
    change(u"Не удалось сохранить: "_s,
           [this, current] { return saveAndAnnounce(std::nullopt, current); });
}

QCoro::Task<> GroupInfoSheetController::saveAndAnnounce(std::optional<QString> avatarUrl,
                                                        QString token) {
    // An empty title goes as it is: the service decides.
    auto update = m_changing->guard(m_rooms.updateGroup(m_aboutInput.trimmed(), avatarUrl, m_roomId,
                                                        m_titleInput.trimmed(), token));
    // A failed update throws here, so the shown group, the inbox and the notice are left alone and
    // change() reports the failure.
    const GroupInfo saved = co_await std::move(update);
    applyGroup(saved);
    refreshInbox();
    emit noticeRequested(u"Группа сохранена"_s);
}

void GroupInfoSheetController::pickAvatar() {
    // Picking runs outside m_changing, so isBusy() does not turn true while the dialog is open or
    // the file is being read.
    if (m_filePicker && !isBusy())
        startDetached(pickAndRead(), u"picking a group picture"_s);
}

QCoro::Task<> GroupInfoSheetController::pickAndRead() {
    QPointer self = this;
    auto picking = m_filePicker->pickImage();
    const std::optional<PickedFile> picked = co_await std::move(picking);
    // Ending without a picked file is not an error, so the sheet shows nothing.
    if (!self || !picked)
        co_return;
    QByteArray bytes;
    try {
        auto reading = readPickedFile(*picked);
        bytes = co_await std::move(reading);
    } catch (const LocalFileFailure&) {
        // A missing or unreadable file is named like an empty one.
    }
    if (!self)
        co_return;
    if (bytes.isEmpty()) {
        setSheetError(u"Не удалось прочитать фото"_s);
        co_return;
    }
    // Stored before the signal because uploadAvatar() needs the name once the cropped picture
    // comes back. Without a name the last part of the path is used: /tmp/a.jpg gives a.jpg.
    m_pickedFileName = picked->name.isEmpty() ? QFileInfo(picked->path).fileName() : picked->name;
    emit cropRequested(bytes, cropTitle);
}

void GroupInfoSheetController::uploadAvatar(const QByteArray& png) {
    if (png.isEmpty())
        return;
    const QString current = token();
    const QString fileName = m_pickedFileName.isEmpty() ? u"avatar.png"_s : m_pickedFileName;
    change(u"Не удалось загрузить фото: "_s,
           [this, png, fileName, current] { return uploadAndSave(png, fileName, current); });
}

// Uploads first, because the save needs the address the upload returns. saveAndAnnounce() also
// sends the current title and about inputs, so text not yet saved there is stored together with
// the picture. Both steps run inside one change(), so a failure of either is shown with the
// upload's prefix.
QCoro::Task<> GroupInfoSheetController::uploadAndSave(QByteArray png, QString fileName,
                                                      QString token) {
    const MessagesApi messages(m_apiClient);
    auto upload =
        m_changing->guard(messages.uploadAttachment(png, fileName, u"image/png"_s, token));
    const UploadedFile uploaded = co_await std::move(upload);
    auto saving = saveAndAnnounce(uploaded.url, token);
    co_await std::move(saving);
}

void GroupInfoSheetController::addMember() {
    const QString login = m_memberInput.trimmed();
    if (login.isEmpty())
        return;
    const QString current = token();
    change(u"Не удалось добавить участника: "_s,
           [this, login, current] { return addAndReload(login, current); });
}

QCoro::Task<> GroupInfoSheetController::addAndReload(QString login, QString token) {
    auto adding = m_changing->guard(m_rooms.addGroupMember(m_roomId, token, login));
    co_await std::move(adding);
    // Cleared only once the service has accepted the member, so a failed attempt keeps the login
    // for another try.
    setMemberInput({});
    auto reloading = m_changing->guard(fetchGroup(token));
    co_await std::move(reloading);
    refreshInbox();
}

void GroupInfoSheetController::removeMember(const QString& userId) {
    if (userId.isEmpty())
        return;
    const QString current = token();
    change(u"Не удалось убрать участника: "_s,
           [this, userId, current] { return removeAndReload(userId, current); });
}

// Fetches the group again after the removal instead of editing the local member list, so the list
// and the count come from the service.
QCoro::Task<> GroupInfoSheetController::removeAndReload(QString userId, QString token) {
    auto removing = m_changing->guard(m_rooms.removeGroupMember(m_roomId, token, userId));
    co_await std::move(removing);
    auto reloading = m_changing->guard(fetchGroup(token));
    co_await std::move(reloading);
    refreshInbox();
}

// Invitation and pictures

void GroupInfoSheetController::copyInviteLink() {
    // Only the room id is needed, so the link can be copied before the group has loaded or after
    // loading failed.
    if (m_roomId.isEmpty())
        return;
    m_clipboard.setText(groupInviteLink(m_serverUrl, m_roomId));
    emit noticeRequested(u"Ссылка скопирована"_s);
}

QString GroupInfoSheetController::avatarSource(const QString& avatarUrl) const {
    return resolveAvatarUrl(avatarUrl, m_serverUrl);
}

QString groupAvatarInitials(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return u"??"_s;
    // left(2) takes what there is, so the one-letter name "q" gives "Q".
    return trimmed.left(2).toUpper();
}

} // namespace zelk
