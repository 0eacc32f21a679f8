#!/usr/bin/env python3
"""Loopback HTTPS server for verse recordings: serves files below --root over TLS with the
given certificate, prints its port on the first line of stdout and one line per request
("GET <path>"). Faults are read per request from <root>/rules.json:
  {"cut": ["/data/x/002002.mp3"]}         send the headers and half the body, then close
  {"delay_ms": {"/data/x/002004.mp3": 500}} wait before answering
  {"no_length": ["/data/x/file"]}          send the body without a length, then close
  {"status": {"/data/x/f": [302, "/y"]}}   answer that status (and Location) with an HTML body
  {"type": {"/data/x/f": "text/html"}}      send the file with that Content-Type
  {"claim_length": {"/data/x/f": 1e11}}     announce that length, send the file, then close
  {"endless": ["/data/x/f"]}               send MPEG frames without a length until the client leaves
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def rules(self):
        try:
            with open(os.path.join(self.server.root, "rules.json")) as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def do_GET(self):
        print("GET " + self.path + " " + self.headers.get("User-Agent", ""), flush=True)
        rules = self.rules()
        delay = rules.get("delay_ms", {}).get(self.path)
        if delay:
            time.sleep(delay / 1000)
        status = rules.get("status", {}).get(self.path)
        if status:
            page = b"<html><body>moved</body></html>"
            self.send_response(status[0])
            if len(status) > 1:
                self.send_header("Location", status[1])
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)
            return
        if self.path in rules.get("endless", []):
            self.send_response(200)
            self.send_header("Content-Type", "audio/mpeg")
            self.send_header("Connection", "close")
            self.end_headers()
            frame = b"\xff\xfb\x90\x64" + bytes(65532)
            try:
                while True:
                    self.wfile.write(frame)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass
            self.close_connection = True
            return
        file = os.path.realpath(os.path.join(self.server.root, self.path.lstrip("/")))
        if not file.startswith(self.server.root + os.sep) or not os.path.isfile(file):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        with open(file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", rules.get("type", {}).get(self.path, "audio/mpeg"))
        if self.path in rules.get("no_length", []):
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
            self.close_connection = True
            return
        claimed = rules.get("claim_length", {}).get(self.path)
        self.send_header("Content-Length", str(int(claimed or len(body))))
        self.end_headers()
        if claimed:
            self.wfile.write(body)
            self.wfile.flush()
            self.close_connection = True
            return
        if self.path in rules.get("cut", []):
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.root = os.path.realpath(args.root)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
