#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 with the headers its threads need (cross-origin isolation)."""
import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # Shared memory (the game's threads) is only given to cross-origin isolated pages.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def make_server(directory, port, verbose=False):
    """An HTTP server for `directory` on 127.0.0.1:`port` (0 = any free port); call serve_forever."""
    handler = functools.partial(PageHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.verbose = verbose
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8631)
    a = parser.parse_args()
    try:
        server = make_server(a.dir, a.port, verbose=True)
    except OSError as e:
        sys.exit(f"web_serve: cannot listen on 127.0.0.1:{a.port} ({e}); set FISTFUL_WEB_PORT to a free port")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
