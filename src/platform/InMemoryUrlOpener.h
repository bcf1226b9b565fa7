#pragma once

#include "platform/UrlOpener.h"

#include <QList>

namespace zelk {

// A URL opener for tests: it records the addresses it would have opened.
class ZELKCORE_EXPORT InMemoryUrlOpener : public UrlOpener {
    Q_OBJECT

public:
    explicit InMemoryUrlOpener(QObject* parent = nullptr)
        : UrlOpener(parent) {}

    QList<QUrl> opened() const { return m_opened; }

protected:
    bool openInBrowser(const QUrl& url) override {
        m_opened.append(url);
        return true;
    }

private:
    QList<QUrl> m_opened;
};

} // namespace zelk
