// The browser build's transfer: the browser's own HTTP stack, asked synchronously (the build has
// no threads, so PerformHttp runs from the main loop's task queue between frames). The browser
// keeps the same rules as the desktop transfer: http, https and file addresses only, no redirects
// followed to another origin without the browser's own checks.
#ifdef __EMSCRIPTEN__

#include "engine/net/HttpClient.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// clang-format off
// Returns malloc'ed text: "<status>\n<retry-after seconds or -1>\n<error, one line>\n<body>".
EM_JS(char*, lanefire_http, (const char* method, const char* url, const char* headers, const char* body,
                             int bodyLength), {
    var status = 0, retry = -1, error = "", text = "";
    try {
        var xhr = new XMLHttpRequest();
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        var lines = UTF8ToString(headers).split("\n");
        for (var i = 0; i < lines.length; i++) {
            var at = lines[i].indexOf(":");
            if (at > 0) xhr.setRequestHeader(lines[i].slice(0, at).trim(), lines[i].slice(at + 1).trim());
        }
        xhr.send(bodyLength > 0 ? UTF8ToString(body, bodyLength) : null);
        status = xhr.status;
        text = xhr.responseText || "";
        var after = parseInt(xhr.getResponseHeader("Retry-After") || "", 10);
        if (after > 0) retry = after;
        if (status === 0) error = "no response (offline, refused or blocked by the browser)";
    } catch (e) {
        error = String(e && e.message || e).split(String.fromCharCode(10)).join(" ");
    }
    var out = status + "\n" + retry + "\n" + error + "\n" + text;
    var size = lengthBytesUTF8(out) + 1;
    var ptr = _malloc(size);
    stringToUTF8(out, ptr, size);
    return ptr;
});
// clang-format on

namespace engine::net {

bool InitializeHttp(std::string* why) {
    (void)why;
    return true;
}

HttpResponse PerformHttp(const HttpRequest& request) {
    HttpResponse response;
    const std::string& url = request.url;
    if (url.rfind("file://", 0) == 0) {
        std::ifstream in(url.substr(7), std::ios::binary);
        if (!in) {
            response.error = "cannot read " + url;
            return response;
        }
        std::ostringstream text;
        text << in.rdbuf();
        response.status = 200;
        response.body = text.str();
        return response;
    }
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        response.error = "unsupported address (http, https and file only)";
        return response;
    }
    if (request.cancelled && request.cancelled()) {
        response.error = "cancelled";
        return response;
    }
    std::string headers;
    for (const std::string& line : request.headers) {
        headers += line;
        headers += '\n';
    }
    char* raw = lanefire_http(request.method.c_str(), url.c_str(), headers.c_str(), request.body.c_str(),
                              static_cast<int>(request.body.size()));
    const std::string out(raw);
    std::free(raw);
    const std::size_t a = out.find('\n');
    const std::size_t b = out.find('\n', a + 1);
    const std::size_t c = out.find('\n', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) {
        response.error = "the browser gave no answer";
        return response;
    }
    response.status = std::strtol(out.c_str(), nullptr, 10);
    response.retryAfterSeconds = std::strtol(out.c_str() + a + 1, nullptr, 10);
    response.error = out.substr(b + 1, c - b - 1);
    if (response.error.empty()) {
        response.body = out.substr(c + 1);
    }
    return response;
}

} // namespace engine::net

#endif // __EMSCRIPTEN__
