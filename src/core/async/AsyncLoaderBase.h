#pragma once

#include "zelkcore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <chrono>

namespace zelk {

// What QML sees of an asynchronous loader (AsyncLoader<T>): its state and its value.
class ZELKCORE_EXPORT AsyncLoaderBase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Loaders are shared holders of AppContext")
    // Nothing to show yet: a first load, or a retry after an error.
    Q_PROPERTY(bool loading READ isLoading NOTIFY stateChanged)
    // The value shown is being computed again; it stays until the new one arrives.
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    // The value with data (also while refreshing); undefined while loading, after an error,
    // or when the value is absent.
    Q_PROPERTY(QVariant value READ valueVariant NOTIFY stateChanged)

public:
    explicit AsyncLoaderBase(QObject* parent = nullptr);

    virtual bool isLoading() const = 0;
    virtual bool isRefreshing() const = 0;
    virtual bool hasError() const = 0;
    virtual QString errorText() const = 0;
    virtual QVariant valueVariant() const = 0;

    // Computes the value again, keeping the one shown meanwhile.
    Q_INVOKABLE virtual void reload() = 0;

    // How often the value is computed again while a screen keeps it fresh.
    void setRefreshInterval(std::chrono::milliseconds interval);
    // Reloads every refresh interval for as long as `keeper` (a screen showing the value)
    // exists; with several keepers, until the last one is gone.
    void keepFreshWhile(QObject* keeper);

signals:
    void stateChanged();

private:
    void forgetKeeper(QObject* keeper);

    QTimer m_refreshTimer;
    QList<QObject*> m_keepers;
};

} // namespace zelk
