#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// What QML sees of an asynchronous loader (AsyncLoader<T>): its state and its value.
class ZELKCORE_EXPORT AsyncLoaderBase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Loaders are shared holders of AppContext")
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The value in the data state; undefined while loading, after an error, or when the
    // value is absent.
    Q_PROPERTY(QVariant value READ valueVariant NOTIFY stateChanged)

public:
    using QObject::QObject;

    virtual bool isLoading() const = 0;
    virtual bool hasError() const = 0;
    virtual QString errorText() const = 0;
    virtual QVariant valueVariant() const = 0;

    // Computes the value again from scratch.
    Q_INVOKABLE virtual void reload() = 0;

signals:
    void stateChanged();
};

} // namespace zelk
