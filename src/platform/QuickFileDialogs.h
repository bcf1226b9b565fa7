#pragma once

#include "platform/FilePicker.h"

#include <QUrl>

namespace zelk {

// The file dialogs of Qt Quick: the desktop portal's where one runs (the platform theme
// provides it), Qt's own dialog in the app window otherwise.
class ZELKCORE_EXPORT QuickFileDialogs : public FilePicker {
public:
    QCoro::Task<QList<PickedFile>> pickFiles() override;
    QCoro::Task<QList<PickedFile>> pickMedia() override;
    QCoro::Task<std::optional<PickedFile>> pickImage() override;
    QCoro::Task<std::optional<PickedFile>> pickVideo() override;
    QCoro::Task<QString> chooseSavePath(QString suggestedName) override;

private:
    enum class Mode { OpenFile, OpenFiles, Save };
    // The chosen addresses; none when cancelled.
    static QCoro::Task<QList<QUrl>> runDialog(Mode mode, QString title, QStringList nameFilters,
                                              QString suggestedName);
    static QList<PickedFile> localFiles(const QList<QUrl>& urls);
    static QCoro::Task<std::optional<PickedFile>> pickOne(QString title, QString nameFilter);
};

} // namespace zelk
