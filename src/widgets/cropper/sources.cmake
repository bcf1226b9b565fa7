# Files of src/widgets/cropper, appended to the zelkcore target.
# The square image cropper page: geometry, decoding and encoding off the UI thread.
list(APPEND ZELK_SOURCES
    widgets/cropper/SquareCropGeometry.h widgets/cropper/SquareCropGeometry.cpp
    widgets/cropper/SquarePictureCodec.h widgets/cropper/SquarePictureCodec.cpp
    widgets/cropper/SquareImageCropperController.h widgets/cropper/SquareImageCropperController.cpp
    widgets/cropper/SquareCropPicture.h widgets/cropper/SquareCropPicture.cpp
)
list(APPEND ZELK_QML_FILES widgets/cropper/SquareImageCropper.qml)
