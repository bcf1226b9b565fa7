/*
 * Asks the user for files with a QML FileDialog created for each request and turns the answer into
 * local paths. The public calls supply titles and name filters and end in runDialog(), which needs
 * an app window with a QML engine and suspends until the dialog is accepted or rejected. The
 * pickers pass the chosen addresses through localFiles(), while chooseSavePath() converts its
 * single address itself. Cancelling is no error and gives an empty list, nullopt or an empty
 * string; a dialog that cannot be created throws LocalFileFailure.
 */
#include "platform/QuickFileDialogs.h"

#include "media/LocalFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>

#include <QCoro/QCoroSignal>

namespace zelk {

using namespace Qt::StringLiterals;

namespace {

// Relays the dialog's QML signals to one C++ signal an awaiting call can take.
class DialogOutcome : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void finished(bool accepted);

public slots:
    void accept() { emit finished(true); }
    void reject() { emit finished(false); }
};

// Prefers the focused Quick window. The first visible one serves when no window of the app has the
// focus, and null means there is none.
QQuickWindow* appWindow() {
    if (auto* focused = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        return focused;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

// QtQuick.Dialogs' FileDialog.fileMode values.
constexpr int openFileMode = 0;
constexpr int openFilesMode = 1;
constexpr int saveFileMode = 2;

} // namespace

// The parameters are taken by value because the coroutine is suspended while the dialog is open
// and may outlive the caller's arguments.
QCoro::Task<QList<QUrl>> QuickFileDialogs::runDialog(Mode mode, QString title,
                                                     QStringList nameFilters,
                                                     QString suggestedName) {
    QQuickWindow* window = appWindow();
    // qmlEngine() gives null for a window that was not created from QML, so the one check below
    // covers that case and a missing window.
    QQmlEngine* engine = window ? qmlEngine(window) : nullptr;
    if (!engine)
        throw LocalFileFailure("no application window to show the file dialog in");
    QQmlComponent component(engine);
    // The type is resolved at run time: without the QtQuick.Dialogs module create() returns null
    // and errorString() holds the reason.
    component.setData("import QtQuick.Dialogs\nFileDialog {}", QUrl());
    QPointer<QObject> dialog = component.create();
    if (!dialog)
        throw LocalFileFailure(component.errorString().toStdString());
    // The window now owns the dialog and may destroy it during the wait, which is why the QPointer
    // is tested again afterwards.
    dialog->setParent(window);
    dialog->setProperty("title", title);
    dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(window));
    dialog->setProperty("nameFilters", nameFilters);
    if (mode == Mode::Save) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        dialog->setProperty("fileMode", saveFileMode);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
        // The suggested name is joined to the pictures folder, so the dialog opens with a complete
        // target already filled in.
        dialog->setProperty("selectedFile",
                            QUrl::fromLocalFile(QDir(folder).filePath(suggestedName)));
    } else {
        dialog->setProperty("fileMode", mode == Mode::OpenFile ? openFileMode : openFilesMode);
    }
    auto* outcome = new DialogOutcome(dialog);
    // FileDialog has no C++ type here, so its signals are connected by name. A misspelt name would
    // still compile, and that answer would never reach the waiting coroutine.
    QObject::connect(dialog, SIGNAL(accepted()), outcome, SLOT(accept()));
    QObject::connect(dialog, SIGNAL(rejected()), outcome, SLOT(reject()));
    QMetaObject::invokeMethod(dialog, "open");
    auto finishing = qCoro(outcome, &DialogOutcome::finished);
    const bool accepted = co_await std::move(finishing);
    QList<QUrl> chosen;
    // Saving has one target, in selectedFile; both open modes read the list in selectedFiles.
    if (accepted && dialog)
        chosen = mode == Mode::Save ? QList<QUrl>{dialog->property("selectedFile").toUrl()}
                                    : dialog->property("selectedFiles").value<QList<QUrl>>();
    // The coroutine may be resumed from within the dialog's own signal, so deletion is left to the
    // event loop.
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

// Keeps the order of the choice and fills in only path and name; no file is opened here.
QList<PickedFile> QuickFileDialogs::localFiles(const QList<QUrl>& urls) {
    QList<PickedFile> files;
    for (const QUrl& url : urls) {
        // Empty for an address that is not a local file, which is then left out.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            files.append({.path = path,
                          .name = QFileInfo(path).fileName(),
                          .mimeType = {},
                          .bytes = std::nullopt});
    }
    return files;
}

QCoro::Task<QList<PickedFile>> QuickFileDialogs::pickFiles() {
    auto picking = runDialog(Mode::OpenFiles, u"Выберите файлы"_s, {u"Все файлы (*)"_s}, {});
    co_return localFiles(co_await std::move(picking));
}

// Offers a single filter with no entry for all files; the returned names are not checked against
// it again.
QCoro::Task<QList<PickedFile>> QuickFileDialogs::pickMedia() {
    auto picking = runDialog(Mode::OpenFiles, u"Выберите фото и видео"_s,
                             {u"Фото и видео (*.jpg *.jpeg *.png *.gif *.webp *.heic *.mp4 "
                              u"*.m4v *.mov *.qt *.webm)"_s},
                             {});
    co_return localFiles(co_await std::move(picking));
}

QCoro::Task<std::optional<PickedFile>> QuickFileDialogs::pickOne(QString title,
                                                                 QString nameFilter) {
    auto picking = runDialog(Mode::OpenFile, title, {nameFilter}, {});
    const QList<PickedFile> files = localFiles(co_await std::move(picking));
    // Covers a cancelled dialog as well as a choice without a local path.
    if (files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<std::optional<PickedFile>> QuickFileDialogs::pickImage() {
    auto picking =
        pickOne(u"Выберите картинку"_s, u"Картинки (*.jpg *.jpeg *.png *.gif *.webp *.heic)"_s);
    co_return co_await std::move(picking);
}

QCoro::Task<std::optional<PickedFile>> QuickFileDialogs::pickVideo() {
    auto picking = pickOne(u"Выберите видео"_s, u"Видео (*.mp4 *.m4v *.mov *.qt *.webm)"_s);
    co_return co_await std::move(picking);
}

QCoro::Task<QString> QuickFileDialogs::chooseSavePath(QString suggestedName) {
    auto picking =
        runDialog(Mode::Save, u"Сохранить картинку"_s,
                  {u"Картинки (*.png *.jpg *.jpeg *.gif *.webp *.heic)"_s, u"Все файлы (*)"_s},
                  suggestedName);
    const QList<QUrl> chosen = co_await std::move(picking);
    // Empty when cancelled or when the address is not local. The file itself is not created here.
    co_return chosen.isEmpty() ? QString() : chosen.first().toLocalFile();
}

} // namespace zelk

#include "QuickFileDialogs.moc"
