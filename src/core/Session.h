#pragma once

#include "zelkcore.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace zelk {

// The signed-in identity. An empty `authToken` means signed out; nothing else decides that.
struct ZELKCORE_EXPORT Session {
    Q_GADGET
    QML_VALUE_TYPE(session)
    Q_PROPERTY(QString authToken MEMBER authToken CONSTANT)
    Q_PROPERTY(QString userId MEMBER userId CONSTANT)
    Q_PROPERTY(QString deviceId MEMBER deviceId CONSTANT)
    Q_PROPERTY(QString deviceName MEMBER deviceName CONSTANT)
    Q_PROPERTY(bool hasRestored MEMBER hasRestored CONSTANT)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated CONSTANT)

public:
    QString authToken;
    QString userId;
    QString deviceId;
    QString deviceName;
    // Set once the stored session has been looked up; never persisted.
    bool hasRestored = false;

    bool isAuthenticated() const { return !authToken.isEmpty(); }
    Session withRestored() const;

    // Reads the stored form and the sign-in/sign-up answers: texts default to "" and
    // `hasRestored` to true when absent or null; any other type throws JsonError.
    static Session fromJson(const QJsonObject& json);
    // The stored form: the four texts, never `hasRestored`.
    QJsonObject toJson() const;
    // `toJson` as compact JSON text with the members in their declared order.
    QByteArray toJsonText() const;

    friend bool operator==(const Session&, const Session&) = default;
};

} // namespace zelk

Q_DECLARE_METATYPE(zelk::Session)
