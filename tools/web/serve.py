#!/usr/bin/env python3
"""Serves the web build's page on 127.0.0.1 only, with the types browsers insist on.

    serve.py DIR [--port N]

Prints the page's address on one line once it listens (--port 0 takes a free port), then
serves until interrupted. "/" is the page itself; nothing outside DIR is served.
"""

import argparse
import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".jsonl": "application/x-ndjson",
        ".html": "text/html; charset=utf-8",
    }

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path in ("/", "/index.html"):
            self.path = "/vantorix.html" + ("?" + query if query else "")
        super().do_GET()

    def end_headers(self):
        # A rebuilt page is picked up at the next load.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, port, directory, verbose=False):
        self.verbose = verbose
        super().__init__(("127.0.0.1", port), functools.partial(PageHandler, directory=directory))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    try:
        server = PageServer(args.port, args.dir, args.verbose)
    except OSError as e:
        print(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
