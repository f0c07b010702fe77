/*
 * Accepts connections on a background thread, reads one request from each, passes it to the
 * handler and sends back what the handler returns. The constructor binds and listens before it
 * starts that thread, so a client can connect as soon as construction ends. The test thread and
 * the server thread share the stop flag, which is atomic, and the request list, which a mutex
 * guards. Waits on sockets are cut into 20 ms polls so that the flag is noticed soon.
 */
#pragma once

// A tiny HTTP/1.1 server for tests: listens on 127.0.0.1 (an ephemeral port unless one is given),
// answers each request through a handler, one connection at a time, and closes every connection
// after its response. It stops when destroyed, when Stop() is called, or by itself after
// `lifetime`, so a test that forgets it cannot hang.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine::net::testing {

struct LoopbackRequest {
    std::string method;
    std::string path;
    std::vector<std::string> headers; // "Name: value", as received
    std::string body;
};

struct LoopbackResponse {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest&)>;

    explicit LoopbackHttpServer(Handler handler_, std::uint16_t port_ = 0,
                                std::chrono::milliseconds lifetime = std::chrono::seconds(20))
        : handler(std::move(handler_)), deadline(std::chrono::steady_clock::now() + lifetime) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname below reads back which one it
        // chose.
        address.sin_port = htons(port_);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0) {
            ::close(listener);
            // The destructor does not run when a constructor throws, so the socket has to be
            // closed before this.
            throw std::runtime_error("loopback server: cannot listen on 127.0.0.1:" + std::to_string(port_));
        }
        socklen_t length = sizeof address;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        // Started last, because Serve uses the listener and the other members at once.
        thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// Closes the listening socket: later connections are refused.
    void Stop() {
        // The thread is joined before the listener is closed, since Serve polls that descriptor
        // until it ends. A second call finds no joinable thread and a listener of -1 and changes
        // nothing, so the destructor may follow an explicit Stop().
        stop = true;
        if (thread.joinable()) {
            thread.join();
        }
        if (listener >= 0) {
            ::close(listener);
            listener = -1;
        }
    }
    std::uint16_t Port() const { return port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    /// Every request answered so far, in order.
    std::vector<LoopbackRequest> Requests() const {
        std::lock_guard<std::mutex> guard(mutex);
        return requests;
    }

private:
    void Serve() {
        while (!stop && std::chrono::steady_clock::now() < deadline) {
            pollfd wait{listener, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0) {
                continue;
            }
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                Answer(client);
                ::close(client);
            }
        }
    }

    // Reads until the headers and Content-Length bytes of body have arrived (or 2 s pass).
    void Answer(int client) {
        std::string data;
        std::size_t headerEnd = std::string::npos;
        std::size_t bodyLength = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < giveUp && !stop) {
            // The request is complete once the head, the 4 bytes of the separator and the body are
            // in: with headerEnd at 60 and a body of 8 bytes, that is 72 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) {
                break;
            }
            pollfd wait{client, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            // Searches all the data received so far, since the separator may be split between two
            // reads. The length is parsed once, when the separator first appears.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
                bodyLength = ContentLength(data.substr(0, headerEnd));
            }
        }
        // A request cut short by the time limit or by Stop() gets no answer and is not recorded.
        if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + bodyLength) {
            return;
        }
        LoopbackRequest request = Parse(data.substr(0, headerEnd));
        request.body = data.substr(headerEnd + 4, bodyLength);
        const LoopbackResponse response = handler(request);
        {
            // Recorded before the response goes out, so a client that has its answer can already
            // find its request in Requests().
            std::lock_guard<std::mutex> guard(mutex);
            requests.push_back(request);
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.status) +
                          " X\r\nContent-Length: " + std::to_string(response.body.size()) +
                          "\r\nConnection: close\r\n";
        for (const std::string& header : response.headers) {
            out += header + "\r\n";
        }
        // MSG_NOSIGNAL makes sending to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process.
        out += "\r\n" + response.body;
        ::send(client, out.data(), out.size(), MSG_NOSIGNAL);
    }

    static std::size_t ContentLength(const std::string& head) {
        for (const std::string& line : Lines(head)) {
            // The name is 15 characters long with its colon and matches in any case. From
            // "Content-Length: 8" the rest is " 8", and stoul skips the space.
            if (line.size() > 15 && strncasecmp(line.c_str(), "content-length:", 15) == 0) {
                return static_cast<std::size_t>(std::stoul(line.substr(15)));
            }
        }
        return 0;
    }
    static std::vector<std::string> Lines(const std::string& head) {
        std::vector<std::string> lines;
        std::size_t from = 0;
        for (std::size_t at; (at = head.find("\r\n", from)) != std::string::npos; from = at + 2) {
            lines.push_back(head.substr(from, at - from));
        }
        // The last line has no line ending, because Answer cuts the head off before the separator.
        // It is added even when empty, so Parse can rely on lines.front().
        lines.push_back(head.substr(from));
        return lines;
    }
    static LoopbackRequest Parse(const std::string& head) {
        LoopbackRequest request;
        std::vector<std::string> lines = Lines(head);
        const std::string& first = lines.front();
        const std::size_t space = first.find(' ');
        request.method = first.substr(0, space);
        // For "POST /collect HTTP/1.1" the spaces are at 4 and 13, so the path starts at 5 and is
        // 13 - 4 - 1 = 8 characters long.
        request.path = first.substr(space + 1, first.find(' ', space + 1) - space - 1);
        request.headers.assign(lines.begin() + 1, lines.end());
        return request;
    }

    Handler handler;
    std::chrono::steady_clock::time_point deadline;
    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<LoopbackRequest> requests;
    std::thread thread;
};

} // namespace engine::net::testing
