// Stores the session read from standard input (the app's session JSON) in the credential store
// where the app looks for it, so that the start-up benchmark can start the app signed in
// without the token ever touching a file or a command line.
#include "core/SessionRepository.h"
#include "platform/KeychainSecureStore.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QFile>

#include <cstdio>

using namespace zelk;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    const QString session = QString::fromUtf8(input.readAll()).trimmed();
    // The service name the app's credential store is opened with.
    KeychainSecureStore store(QStringLiteral("ZELK Messenger"));
    try {
        QCoro::waitFor(store.write(SessionRepository::storageKey, session));
    } catch (const SecureStoreFailure& failure) {
        std::fprintf(stderr, "the session could not be stored: %s\n", failure.what());
        return 1;
    }
    return 0;
}
