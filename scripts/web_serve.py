#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1. A file with a precompressed copy beside it (FILE.br, FILE.gz,
written by the build) is sent as that copy with its Content-Encoding when the browser accepts it.
--isolate adds the cross-origin isolation headers the threaded build needs; the single-threaded page
plays without them (in another site's iframe too)."""
import argparse
import email.utils
import functools
import http.server
import os
import sys

ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 excluded)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        if params.strip().startswith("q="):
            try:
                q = float(params.strip()[2:])
            except ValueError:
                q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".ico": "image/x-icon"}

    def send_head(self):
        path = self.translate_path(self.path)
        self.encoding = None
        if os.path.isfile(path):
            allowed = accepted(self.headers.get("Accept-Encoding"))
            for name, suffix in ENCODINGS:
                if name in allowed and os.path.isfile(path + suffix):
                    self.encoding = name
                    return self.send_encoded(path, path + suffix)
        return super().send_head()

    def send_encoded(self, path, encoded):
        f = open(encoded, "rb")
        stat = os.fstat(f.fileno())
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        since = self.headers.get("If-Modified-Since")
        # A revalidation (the offline cache's install, a reload) of an unchanged file costs no body.
        if since:
            try:
                unchanged = email.utils.parsedate_to_datetime(since).timestamp() >= int(stat.st_mtime)
            except (TypeError, ValueError, IndexError, OverflowError):
                unchanged = False
            if unchanged:
                f.close()
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", self.encoding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def end_headers(self):
        if self.server.isolate:
            # Shared memory (the threaded build) is only given to cross-origin isolated pages.
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        # Every visit asks again; unchanged files come back as 304. The offline copy is the service
        # worker's, per build version.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def make_server(directory, port, verbose=False, isolate=False):
    """An HTTP server for `directory` on 127.0.0.1:`port` (0 = any free port); call serve_forever."""
    handler = functools.partial(PageHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.verbose = verbose
    server.isolate = isolate
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8631)
    parser.add_argument("--isolate", action="store_true", help="send the cross-origin isolation headers")
    a = parser.parse_args()
    try:
        server = make_server(a.dir, a.port, verbose=True, isolate=a.isolate)
    except OSError as e:
        sys.exit(f"web_serve: cannot listen on 127.0.0.1:{a.port} ({e}); set FISTFUL_WEB_PORT to a free port")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
