#pragma once

#include "models/Contact.h"
#include "zelkcore.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// The rows of the create-group sheet: the candidates that pass the member search, each with
// whether it is chosen. The choice survives filtering and keeps the order of choosing.
class ZELKCORE_EXPORT GroupCandidateListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by CreateGroupController")

public:
    enum Role {
        UserIdRole = Qt::UserRole + 1,
        TitleRole,
        HandleRole,
        AvatarUrlRole,
        AvatarColorRole,
        InitialsRole,
        SelectedRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // The candidates, already chosen and sorted (see groupCandidates); clears the choice.
    void setCandidates(const QList<Contact>& candidates);
    // The service whose origin relative avatar links are taken from.
    void setServerUrl(const QUrl& serverUrl);
    void setSearch(const QString& search);
    // Adds the user to the choice, or removes them when already chosen.
    void toggle(const QString& userId);

    int candidateCount() const { return int(m_candidates.size()); }
    QStringList selectedUserIds() const { return m_selected; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void applyFilter();

    QList<Contact> m_candidates;
    // Indices into m_candidates of the rows shown.
    QList<qsizetype> m_rows;
    QStringList m_selected;
    QString m_search;
    QUrl m_serverUrl;
};

} // namespace zelk
