#pragma once

#include "models/GroupInfo.h"
#include "zelkcore.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace zelk {

// The initials a group or member picture shows without its image: the name trimmed, its
// first two characters upper-cased, or "??" for a blank name.
ZELKCORE_EXPORT QString groupAvatarInitials(const QString& name);

class ApiClient;
class AppContext;
class Clipboard;
class FilePicker;
class InboxController;
class PendingOperation;
class RoomsApi;
class SessionController;

// The group sheet's state: the group loaded on open, the owner's management mode with the
// name, description and picture, the members added and removed, and the invitation link.
// The sheet binds `roomId` and `headerTitle`; every change it saves refreshes the inbox.
// A new picture takes three steps through the sheet: `pickAvatar` asks the file picker for
// it, `cropRequested` opens the square cropper page on it, and `uploadAvatar` takes its PNG.
class ZELKCORE_EXPORT GroupInfoSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString headerTitle MEMBER m_headerTitle NOTIFY headerTitleChanged)
    Q_PROPERTY(zelk::GroupInfo groupInfo READ groupInfo NOTIFY groupInfoChanged)
    Q_PROPERTY(bool hasGroupInfo READ hasGroupInfo NOTIFY groupInfoChanged)
    // The group's title, or the header's while the group is not loaded.
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY groupInfoChanged)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY groupInfoChanged)
    Q_PROPERTY(bool isOwner READ isOwner NOTIFY groupInfoChanged)
    Q_PROPERTY(bool isLoadingGroup READ isLoadingGroup NOTIFY isLoadingGroupChanged)
    Q_PROPERTY(bool isManaging READ isManaging NOTIFY isManagingChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString sheetError READ sheetError NOTIFY sheetErrorChanged)
    Q_PROPERTY(QString titleInput READ titleInput WRITE setTitleInput NOTIFY titleInputChanged)
    Q_PROPERTY(QString aboutInput READ aboutInput WRITE setAboutInput NOTIFY aboutInputChanged)
    Q_PROPERTY(QString memberInput READ memberInput WRITE setMemberInput NOTIFY memberInputChanged)

public:
    static inline const QString cropTitle = QStringLiteral("Обрезать фото группы");

    // Over the holders of the current composition root.
    explicit GroupInfoSheetController(QObject* parent = nullptr);
    explicit GroupInfoSheetController(AppContext& context, QObject* parent = nullptr);
    ~GroupInfoSheetController() override;

    QString roomId() const { return m_roomId; }
    // The first room given starts loading the group.
    void setRoomId(const QString& roomId);
    GroupInfo groupInfo() const { return m_groupInfo.value_or(GroupInfo{}); }
    bool hasGroupInfo() const { return m_groupInfo.has_value(); }
    QString shownTitle() const;
    int memberCount() const;
    bool isOwner() const;
    bool isLoadingGroup() const { return m_isLoadingGroup; }
    bool isManaging() const { return m_isManaging; }
    bool isBusy() const;
    QString sheetError() const { return m_sheetError; }
    QString titleInput() const { return m_titleInput; }
    void setTitleInput(const QString& text);
    QString aboutInput() const { return m_aboutInput; }
    void setAboutInput(const QString& text);
    QString memberInput() const { return m_memberInput; }
    void setMemberInput(const QString& text);

    // Fetches the group again.
    Q_INVOKABLE void load();
    // Switches management mode; only the owner can, and not while a change is saved.
    Q_INVOKABLE void toggleManaging();
    // Saves the title and description inputs, trimmed.
    Q_INVOKABLE void saveGroup();
    // Asks the file picker for a picture and reads it, then asks for the cropper with its bytes.
    Q_INVOKABLE void pickAvatar();
    // Uploads the cropped picture and saves it as the group's.
    Q_INVOKABLE void uploadAvatar(const QByteArray& png);
    Q_INVOKABLE void addMember();
    Q_INVOKABLE void removeMember(const QString& userId);
    Q_INVOKABLE void copyInviteLink();

    // What a picture link of the group or a member shows, and its initials.
    Q_INVOKABLE QString avatarSource(const QString& avatarUrl) const;
    Q_INVOKABLE QString avatarInitials(const QString& name) const {
        return groupAvatarInitials(name);
    }

signals:
    void roomIdChanged();
    void headerTitleChanged();
    void groupInfoChanged();
    void isLoadingGroupChanged();
    void isManagingChanged();
    void isBusyChanged();
    void sheetErrorChanged();
    void titleInputChanged();
    void aboutInputChanged();
    void memberInputChanged();
    // A transient notice for four seconds ("Группа сохранена", "Ссылка скопирована").
    void noticeRequested(const QString& text);
    // The sheet opens the square cropper on `bytes` and passes its PNG to `uploadAvatar`.
    void cropRequested(const QByteArray& bytes, const QString& title);

private:
    QString token() const;
    void setLoadingGroup(bool loading);
    void setSheetError(const QString& text);
    void applyGroup(const GroupInfo& info);
    // Runs a change of the group: busy until it ends, its failure as `prefix` + the failure.
    void change(const QString& prefix, std::function<QCoro::Task<>()> body);
    void refreshInbox();

    QCoro::Task<> fetchGroup(QString token);
    QCoro::Task<> saveAndAnnounce(std::optional<QString> avatarUrl, QString token);
    QCoro::Task<> pickAndRead();
    QCoro::Task<> uploadAndSave(QByteArray png, QString fileName, QString token);
    QCoro::Task<> addAndReload(QString login, QString token);
    QCoro::Task<> removeAndReload(QString userId, QString token);

    const RoomsApi& m_rooms;
    QPointer<ApiClient> m_apiClient;
    QPointer<SessionController> m_session;
    QPointer<InboxController> m_inbox;
    Clipboard& m_clipboard;
    FilePicker* const m_filePicker;
    const QUrl m_serverUrl;
    PendingOperation* const m_changing;

    QString m_roomId;
    QString m_headerTitle;
    std::optional<GroupInfo> m_groupInfo;
    bool m_isLoadingGroup = true;
    bool m_isManaging = false;
    QString m_sheetError;
    QString m_titleInput;
    QString m_aboutInput;
    QString m_memberInput;
    QString m_pickedFileName;
};

} // namespace zelk
