#pragma once

#include "http/HttpReply.h"

#include <QtGlobal>

namespace zelk::server {

class ApiRouter;
class AudioConverter;
class FileStore;
struct ApiRequest;
struct StoredFile;

// Upload (multipart, size-limited) and the media addresses with byte ranges.
class MediaRoutes {
public:
    MediaRoutes(FileStore& files, AudioConverter& converter, qint64 maxUploadBytes);
    void registerOn(ApiRouter& router);

private:
    HttpReply upload(const ApiRequest& request);

    FileStore& m_files;
    AudioConverter& m_converter;
    qint64 m_maxUploadBytes;
};

} // namespace zelk::server
