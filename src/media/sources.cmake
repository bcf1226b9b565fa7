# Files of src/media, appended to the zelkcore target.
# Reading picked files and preparing videos for upload.
list(APPEND ZELK_SOURCES
    media/LocalFiles.h media/LocalFiles.cpp
    media/MimeTypes.h media/MimeTypes.cpp
    media/VideoUpload.h media/VideoUpload.cpp
    media/MediaDownload.h media/MediaDownload.cpp
)
