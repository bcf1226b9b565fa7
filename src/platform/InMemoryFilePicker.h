#pragma once

#include "platform/FilePicker.h"

namespace zelk {

// A picker for tests: each dialog answers with what the test prepared (nothing: cancelled).
class ZELKCORE_EXPORT InMemoryFilePicker : public FilePicker {
public:
    QList<PickedFile> nextFiles;
    QList<PickedFile> nextMedia;
    std::optional<PickedFile> nextImage;
    std::optional<PickedFile> nextVideo;
    QString nextSavePath;
    // The name the last save dialog suggested.
    QString suggestedName;

    QCoro::Task<QList<PickedFile>> pickFiles() override { co_return std::exchange(nextFiles, {}); }
    QCoro::Task<QList<PickedFile>> pickMedia() override { co_return std::exchange(nextMedia, {}); }
    QCoro::Task<std::optional<PickedFile>> pickImage() override {
        co_return std::exchange(nextImage, std::nullopt);
    }
    QCoro::Task<std::optional<PickedFile>> pickVideo() override {
        co_return std::exchange(nextVideo, std::nullopt);
    }
    QCoro::Task<QString> chooseSavePath(QString name) override {
        suggestedName = name;
        co_return std::exchange(nextSavePath, {});
    }
};

} // namespace zelk
