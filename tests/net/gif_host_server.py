#!/usr/bin/env python3
"""A stand-in GIF host for the upload tests: HTTPS on 127.0.0.1 with the certificate it is
given. The first part of the path picks the answer; every POST it reads is written, one
JSON line each, to seen.jsonl in the folder, before it answers. The port it listens on is
written to the file "port" once it is ready.

usage: gif_host_server.py FOLDER CERT KEY
"""
import email.parser
import email.policy
import http.server
import json
import os
import ssl
import sys
import threading
import time

ID = "gif42Ab_-9"
OK = {"data": {"id": ID}, "meta": {"status": 200, "msg": "OK"}}
ANSWERS = {
    "ok": (200, json.dumps(OK)),
    "malformed": (200, '{"data":{"id":"gif42"'),
    "notobject": (200, '["data"]'),
    "meta400": (200, json.dumps({"data": {"id": ID}, "meta": {"status": 400, "msg": "Bad Request"}})),
    "nometa": (200, json.dumps({"data": {"id": ID}})),
    "noid": (200, json.dumps({"data": {}, "meta": {"status": 200}})),
    "emptyid": (200, json.dumps({"data": {"id": ""}, "meta": {"status": 200}})),
    "numberid": (200, json.dumps({"data": {"id": 42}, "meta": {"status": 200}})),
    "pathid": (200, json.dumps({"data": {"id": "x/../@elsewhere.example"}, "meta": {"status": 200}})),
    "http500": (500, json.dumps(OK)),
    "huge": (200, json.dumps({"data": {"id": ID}, "meta": {"status": 200}, "pad": "x" * 200000})),
}
SLOW_SECONDS = 4

folder, cert, key = sys.argv[1:4]
lock = threading.Lock()
dropped = set()


def record(entry):
    with lock, open(os.path.join(folder, "seen.jsonl"), "a") as f:
        f.write(json.dumps(entry) + "\n")


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        mode = self.path.strip("/").split("/")[0]
        self.answer(500 if mode == "http500" else 200, '{"pong":true}')

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        mode = self.path.strip("/").split("/")[0]
        if mode == "dropfirst" and self.path not in dropped:
            # Read the whole request, then hang up without a word.
            dropped.add(self.path)
            record({"path": self.path, "dropped": True})
            self.close_connection = True
            self.connection.close()
            return
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + self.headers["Content-Type"].encode() + b"\r\n\r\n" + body)
        fields, files = {}, {}
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            data = part.get_payload(decode=True)
            if part.get_filename() is not None:
                files[name] = {"filename": part.get_filename(), "type": part.get_content_type(), "hex": data.hex()}
            else:
                fields[name] = data.decode()
        record({"path": self.path, "fields": fields, "files": files})
        if mode == "slow":
            time.sleep(SLOW_SECONDS)
            mode = "ok"
        status, text = ANSWERS.get(mode if mode != "dropfirst" else "ok", (404, "{}"))
        self.answer(status, text)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def finish_request(self, request, client_address):
        # The handshake on the connection's own thread: a client that refuses the
        # certificate ends only its own connection.
        try:
            tls = context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        except OSError:
            pass  # the client left (a time-out) or the connection was dropped on purpose


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server = Server(("127.0.0.1", 0), Handler)
with open(os.path.join(folder, "port.tmp"), "w") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
