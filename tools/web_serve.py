#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1: tools/web --serve [PORT] runs this.

The single-threaded build needs no cross-origin isolation headers: any static host serves
build/web/ as it is. This server adds the wasm MIME type (for streaming compilation) and
no-cache headers, so a rebuilt game is never mixed with an old one; with
--cross-origin-isolated (tools/web --threads --serve) also the two headers that let a page
share memory between threads.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".svg": "image/svg+xml"}

    isolated = False

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    args = [a for a in sys.argv[1:] if a != "--cross-origin-isolated"]
    Handler.isolated = len(args) < len(sys.argv) - 1
    port = int(args[0]) if len(args) > 0 else 8080
    folder = args[1] if len(args) > 1 else "build/web"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"serving {folder} at http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
