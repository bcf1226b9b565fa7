#pragma once

#include <QtGlobal>

#include <chrono>

namespace zelk::server {

// What one client connection may hold of the service: the guard in front of the HTTP server
// enforces these before a request reaches a route.
struct ConnectionLimits {
    // The request line and headers together, and how many header lines.
    qsizetype maxHeadBytes = 64 * 1024;
    int maxHeaders = 100;
    // From a request's first byte to the end of its head, and the longest pause in its body.
    std::chrono::milliseconds headTimeout{5000};
    // A kept-alive connection with no request in progress.
    std::chrono::milliseconds idleTimeout{30000};
    // Open connections (WebSockets included) from one peer address.
    int maxConnectionsPerAddress = 256;
};

// A request body of at least this size is answered on a connection that then closes, so the
// memory that held it goes back at once.
constexpr qint64 kLargeBodyBytes = 1024 * 1024;

} // namespace zelk::server
