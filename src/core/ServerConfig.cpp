/*
 * Picks the service's base URL from the command line, environment or settings, in that order,
 * falling back to the local service.
 */
#include "core/ServerConfig.h"

#include "platform/Preferences.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace zelk {

namespace {

QString commandLineServer(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Base URL of the ZELK service."),
                                    QStringLiteral("URL"));
    parser.addOption(server);
    // Options meant for Qt or for others must not stop the app.
    parser.parse(arguments);
    // Empty when the option is absent, which lets resolve move on to the next source.
    return parser.value(server).trimmed();
}

QUrl baseUrl(QString text) {
    while (text.endsWith(u'/'))
        text.chop(1);
    return QUrl(text);
}

} // namespace

QUrl ServerConfig::resolve(const QStringList& arguments, const QString& environmentValue,
                           const QString& settingsValue) {
    // Values are trimmed before the test, so one made of spaces counts as missing and doesn't hide
    // a later source.
    for (const QString& candidate :
         {commandLineServer(arguments), environmentValue.trimmed(), settingsValue.trimmed()}) {
        if (!candidate.isEmpty())
            return baseUrl(candidate);
    }
    return localService;
}

QUrl ServerConfig::resolveForProcess(const Preferences& settings) {
    return resolve(QCoreApplication::arguments(),
                   qEnvironmentVariable(qPrintable(environmentVariable)),
                   settings.string(settingsKey).value_or(QString()));
}

} // namespace zelk
