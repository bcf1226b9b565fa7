#include "TwoUserFixture.h"

#include <QLoggingCategory>

namespace zelk::test {

TwoUserFixture::TwoUserFixture(server::DevServerOptions options)
    : server(std::move(options))
    , http(server.baseUrl()) {
    QLoggingCategory::setFilterRules(QStringLiteral("zelk.server.info=false"));
    alice = server.signUp(QStringLiteral("alice"));
    bob = server.signUp(QStringLiteral("bob"));
}

void TwoUserFixture::restartServer() {
    server.restart();
    http.setBaseUrl(server.baseUrl());
}

} // namespace zelk::test
