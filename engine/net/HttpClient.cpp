/*
 * Performs one blocking HTTP or file transfer per call through libcurl. PerformHttp makes sure the
 * library is initialised, sets up a fresh handle from the request, runs it and turns the result
 * into either an error text or a status with a body. libcurl keeps pointers to the request body,
 * the header list and the callback data, so these must stay alive until the transfer returns.
 */
#include "engine/net/HttpClient.h"

// The desktop transfer, over libcurl; the browser build has its own (BrowserHttpClient.cpp).
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace engine::net {
namespace {

struct GlobalState {
    std::once_flag once;
    CURLcode code = CURLE_OK;
};

GlobalState& Global() {
    static GlobalState state;
    return state;
}

// The body arrives in pieces without a terminating zero, so the length must be passed on.
// Returning any other count would make libcurl fail the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A nonzero result aborts the transfer, which PerformHttp then returns as an error.
int CheckCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* request = static_cast<const HttpRequest*>(user);
    return request->cancelled && request->cancelled() ? 1 : 0;
}

bool IsFileUrl(const std::string& url) {
    return url.rfind("file://", 0) == 0;
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

} // namespace

bool InitializeHttp(std::string* why) {
    GlobalState& state = Global();
    // The first result is stored, so after a failure later calls report the same error and do not
    // try again.
    std::call_once(state.once, [&state] { state.code = curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (state.code != CURLE_OK && why != nullptr) {
        *why = curl_easy_strerror(state.code);
    }
    return state.code == CURLE_OK;
}

HttpResponse PerformHttp(const HttpRequest& request) {
    HttpResponse response;
    if (std::string why; !InitializeHttp(&why)) {
        response.error = "the HTTP library did not initialise: " + why;
        return response;
    }
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "no HTTP handle could be made";
        return response;
    }
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    // Only the schemes the game's settings may name; no redirects, so an address cannot lead elsewhere.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Worker threads must not receive signals for timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
    if (request.cancelled) {
        // Progress calls are off by default; without this line the cancel check would not run.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckCancelled);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &request);
    }
    if (request.method == "POST") {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        // The explicit size lets a body contain zero bytes, where libcurl would otherwise measure
        // it as a C string.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else if (request.method != "GET") {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const std::string& line : request.headers) {
        // Appending returns the head of the list, which is the old pointer once the list has an
        // entry. Ownership is therefore released before the reset, which would otherwise free the
        // list just extended. On null the old list is untouched and still owned.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (grown == nullptr) {
            response.error = "out of memory for request headers";
            return response;
        }
        (void)headers.release();
        headers.reset(grown);
    }
    // An empty Expect stops the client from waiting for "100 Continue" on larger posts.
    if (request.method == "POST") {
        if (curl_slist* grown = curl_slist_append(headers.get(), "Expect:")) {
            (void)headers.release();
            headers.reset(grown);
        }
    }
    if (headers) {
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    }

    const CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        // A transfer can fail halfway, so the partial body is discarded; status stays 0.
        response.body.clear();
        return response;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
    curl_off_t retryAfter = -1;
    if (curl_easy_getinfo(h, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
        response.retryAfterSeconds = static_cast<long>(retryAfter);
    }
    // A file transfer has no status code of its own; 200 lets Ok() treat it like a successful
    // response.
    if (IsFileUrl(request.url) && response.status == 0) {
        response.status = 200;
    }
    return response;
}

} // namespace engine::net

#endif // __EMSCRIPTEN__
