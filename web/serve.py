#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the browser build: the right types for .wasm and the manifest,
no caching by the server (the service worker keeps the offline copy), and nothing outside the
folder. Only the loopback interface is bound unless --host says otherwise."""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
    }

    tests = None

    def translate_path(self, path):
        # /tests/NAME comes from the tests folder, when one is given; nothing outside it.
        clean = path.split("?", 1)[0].split("#", 1)[0]
        if self.tests and clean.startswith("/tests/"):
            target = os.path.realpath(os.path.join(self.tests, clean[len("/tests/"):]))
            if target.startswith(self.tests + os.sep):
                return target
            return os.path.join(self.tests, "missing")
        return super().translate_path(path)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if not self.server.quiet:
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--dir", required=True)
    p.add_argument("--port", type=int, default=8080, help="0 picks a free one")
    p.add_argument("--host", default="127.0.0.1")
    p.add_argument("--quiet", action="store_true")
    p.add_argument("--tests", help="a folder served under /tests/ (automation scripts for ?script=)")
    a = p.parse_args()
    Handler.tests = os.path.realpath(a.tests) if a.tests else None
    handler = functools.partial(Handler, directory=a.dir)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    server.quiet = a.quiet
    print(f"serving {a.dir} on http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
