#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine::net {

/// One request: GET when `body` is empty and `method` is not set, else the method given.
struct HttpRequest {
    /// An http://, https:// or file:// address; others are refused.
    std::string url;
    /// "GET" or "POST" (default "GET").
    std::string method = "GET";
    std::string body;
    /// Extra header lines ("Content-Type: application/json"); never logged.
    std::vector<std::string> headers;
    /// Whole transfer limit (default 5 s).
    std::chrono::milliseconds timeout{5000};
    /// Polled during the transfer; returning true aborts it (a closing worker).
    std::function<bool()> cancelled;
};

/// What came back. A file:// address that was read reports status 200.
struct HttpResponse {
    /// The HTTP status code; 0 when no response arrived.
    long status = 0;
    std::string body;
    /// The Retry-After header in seconds, or -1 when absent.
    long retryAfterSeconds = -1;
    /// Why no response arrived (connection refused, timeout, bad address); empty when one did.
    std::string error;

    /// A response arrived with a 2xx status.
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

/// Initialises the transfer library once per process; false (with `why`) when it cannot work.
/// Safe to call from any thread and again.
bool InitializeHttp(std::string* why = nullptr);

/// Performs `request` synchronously. Call from a worker thread, never from the frame thread:
/// it blocks until the response, an error or the timeout.
HttpResponse PerformHttp(const HttpRequest& request);

} // namespace engine::net
