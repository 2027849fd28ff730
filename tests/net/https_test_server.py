#!/usr/bin/env python3
"""A loopback HTTPS server (plus a plain HTTP one) that answers the HTTP client's tests.

It binds 127.0.0.1 only, on free ports, prints "PORTS <tls> <plain>" once listening and exits
when its standard input closes (the test ended, however it ended) or after a safety limit.
Every request is appended to the log file as "<listener> <method> <path>".
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        with self.server.log_lock:
            with open(self.server.log_path, "a", encoding="utf-8") as log:
                log.write(f"{self.server.listener} {self.command} {self.path}\n")

    def send_body(self, status, body, content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def serve_doc(self, query):
        """/doc?body=B&status=S&delay=MS&cut=N: B (URL-encoded) with status S (200) after MS ms;
        with cut, only the first N bytes are sent although the length announces all of B."""
        args = urllib.parse.parse_qs(query, keep_blank_values=True)
        body = args.get("body", [""])[0].encode()
        status = int(args.get("status", ["200"])[0])
        time.sleep(int(args.get("delay", ["0"])[0]) / 1000.0)
        if "cut" not in args:
            self.send_body(status, body, "application/json")
            return
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body[: int(args["cut"][0])])
        self.wfile.flush()
        self.close_connection = True

    def do_GET(self):
        self.record()
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/doc":
            self.serve_doc(url.query)
            return
        parts = self.path.strip("/").split("/")
        head, arg = parts[0], (parts[1] if len(parts) > 1 else "")
        if head == "hello":
            self.send_body(200, b"hello, planet")
        elif head == "empty":
            self.send_body(200, b"")
        elif head == "status":
            self.send_body(int(arg), f"status {arg}".encode())
        elif head == "slow":
            time.sleep(int(arg) / 1000.0)
            self.send_body(200, b"slow")
        elif head == "truncated":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(b"x" * 100)
            self.wfile.flush()
            self.close_connection = True
        elif head == "bytes":
            self.send_body(200, b"v" * int(arg))
        elif head == "chunked":
            # No Content-Length: the size is known only as the body arrives.
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            left = int(arg)
            while left > 0:
                size = min(left, 4096)
                self.wfile.write(b"%x\r\n" % size + b"c" * size + b"\r\n")
                left -= size
            self.wfile.write(b"0\r\n\r\n")
        elif head == "redirect":
            left = int(arg)
            if left > 0:
                self.redirect(f"/redirect/{left - 1}")
            else:
                self.send_body(200, b"arrived")
        elif head == "to-plain":
            self.redirect(f"http://127.0.0.1:{self.server.plain_port}/hello")
        else:
            self.send_body(404, b"no such page")

    def do_POST(self):
        self.record()
        length = int(self.headers.get("Content-Length", "0"))
        data = self.rfile.read(length).decode("utf-8")
        if self.path != "/echo":
            self.send_body(404, b"no such page")
            return
        fields = urllib.parse.parse_qsl(data, keep_blank_values=True, strict_parsing=bool(data))
        answer = {"content_type": self.headers.get("Content-Type", ""), "fields": fields}
        self.send_body(200, json.dumps(answer).encode(), "application/json")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, listener, context, log_path, log_lock):
        super().__init__(("127.0.0.1", 0), Handler)
        self.listener = listener
        self.context = context
        self.log_path = log_path
        self.log_lock = log_lock
        self.plain_port = 0

    def finish_request(self, request, client_address):
        # The TLS handshake happens on the request's own thread, so a client that gives up
        # half-way cannot stall the listener.
        if self.context is not None:
            request = self.context.wrap_socket(request, server_side=True)
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass  # clients that refuse the certificate or time out are part of the tests


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--limit", type=float, default=300.0)
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    lock = threading.Lock()
    open(args.log, "w").close()
    tls = Server("tls", context, args.log, lock)
    plain = Server("plain", None, args.log, lock)
    tls.plain_port = plain.plain_port = plain.server_address[1]
    for server in (tls, plain):
        threading.Thread(target=server.serve_forever, daemon=True).start()

    print(f"PORTS {tls.server_address[1]} {plain.server_address[1]}", flush=True)
    threading.Timer(args.limit, lambda: os._exit(2)).start()
    sys.stdin.buffer.read()  # returns when the test closes its end or dies
    os._exit(0)


if __name__ == "__main__":
    main()
