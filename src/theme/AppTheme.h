#pragma once

#include "theme/ZelkTheme.h"
#include "zelkcore.h"

#include <QFont>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace zelk {

class ThemeModeController;

// The current theme as QML sees it (`Theme.colors.accent`, `Theme.bodyLarge`…). Follows the
// theme mode, blending the light and dark themes over 200 ms when the mode changes.
class ZELKCORE_EXPORT AppTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(zelk::ZelkThemeColors colors READ colors NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor inputBorder READ inputBorder NOTIFY changed)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QFont headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(QFont headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
    Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)

public:
    static constexpr int switchDurationMs = 200;

    explicit AppTheme(ThemeModeController& mode, QObject* parent = nullptr);

    // The instance of the AppContext that the start-up entry made.
    static AppTheme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    ZelkTheme current() const { return m_current; }
    ZelkThemeColors colors() const { return m_current.colors; }
    bool dark() const { return m_current.dark; }
    QColor inputBorder() const { return m_current.inputBorder; }
    QColor accentText() const { return m_current.accentText; }
    QString fontFamily() const;
    QFont headlineLarge() const;
    QFont headlineMedium() const;
    QFont bodyLarge() const;
    QFont bodyMedium() const;

signals:
    void changed();

private:
    void switchTo(const ZelkTheme& target);

    const ZelkTheme m_light;
    const ZelkTheme m_dark;
    ZelkTheme m_current;
    ZelkTheme m_from;
    ZelkTheme m_to;
    QVariantAnimation m_switch;
};

} // namespace zelk
