#!/usr/bin/env python3
"""Serves the browser build on loopback: web/serve.py BUILD_DIR [PORT] (0 picks a free port)."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        # A rebuilt game must not meet a stale copy of its data.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def make_server(directory, port=0, handler=Handler):
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=directory))


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py BUILD_DIR [PORT]")
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = make_server(sys.argv[1], port)
    print(f"Quillo in the browser: http://127.0.0.1:{server.server_address[1]}/quillo.html  (Ctrl+C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
