#pragma once

#include "widgets/InlineMarkup.h"
#include "zelkcore.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

namespace zelk {

// Turns user-written text into the rich text FormattedMessageText shows: the text is parsed
// once when it changes, and every character of it is escaped, so a message never acts as
// markup. Links carry their index as address; linkTarget() gives the real one back.
class ZELKCORE_EXPORT FormattedTextBuilder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY linkColorChanged)
    Q_PROPERTY(QString richText READ richText NOTIFY richTextChanged)

public:
    explicit FormattedTextBuilder(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);
    QString richText() const { return m_richText; }

    // The address of the link shown with `href`; empty for anything else.
    Q_INVOKABLE QString linkTarget(const QString& href) const;

    // The rich text of `runs`, links drawn in `linkColor`.
    static QString toRichText(const QList<markup::TextRun>& runs, const QColor& linkColor);

signals:
    void textChanged();
    void linkColorChanged();
    void richTextChanged();

private:
    void rebuild();

    QString m_text;
    QColor m_linkColor;
    QList<markup::TextRun> m_runs;
    QStringList m_linkTargets;
    QString m_richText;
};

} // namespace zelk
