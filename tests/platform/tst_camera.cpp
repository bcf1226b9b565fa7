#include "platform/MediaCaptureFailure.h"
#include "platform/QtCamera.h"
#include "support/AwaitTask.h"

#include <QMediaDevices>
#include <QTest>

using namespace Qt::StringLiterals;

// The real camera layer where the machine has no camera: nothing is listed, and a session on
// a camera that is not there fails to initialise with the code the screens show.
class CameraTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this machine has a camera");
    }

    void listsNoCamera() {
        zelk::QtCamera camera;
        QVERIFY(zelk::test::awaitValue(camera.availableCameras()).isEmpty());
    }

    void missingCameraFailsToInitialise() {
        zelk::QtCamera camera;
        const auto session = camera.open({.id = u"front"_s, .name = u"Front"_s, .facesUser = true},
                                         zelk::CameraPreset::Medium, true);
        const auto initialized = zelk::test::await(session->initialize());
        const auto failure = initialized.failure<zelk::MediaCaptureFailure>();
        QVERIFY(failure.has_value());
        QCOMPARE(failure->message(), u"camera_not_available"_s);
        QVERIFY(!session->isInitialized());
    }
};

QTEST_MAIN(CameraTest)
#include "tst_camera.moc"
