#pragma once

#include "zelkcore.h"

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace zelk {

class Preferences;

// The width of the inbox beside an open conversation in a wide window, kept between runs in
// the preferences like the window's geometry. A splitter drag changes it many times a second:
// only where the drag ends is written.
class ZELKCORE_EXPORT RememberedPaneWidth : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)

public:
    static constexpr int defaultWidth = 380;
    static QString preferenceKey() { return QStringLiteral("zelk_inbox_pane_width"); }

    // In QML the app's own preferences are used.
    explicit RememberedPaneWidth(QObject* parent = nullptr);
    explicit RememberedPaneWidth(Preferences& preferences, QObject* parent = nullptr);
    ~RememberedPaneWidth() override;

    int width() const { return m_width; }
    // Kept within the minimum and maximum.
    void setWidth(int width);
    static int minimum() { return 280; }
    static int maximum() { return 560; }

signals:
    void widthChanged();

private:
    void store();

    Preferences& m_preferences;
    int m_width = defaultWidth;
    QTimer m_storeDelay;
};

} // namespace zelk
