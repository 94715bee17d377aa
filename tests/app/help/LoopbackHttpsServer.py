#!/usr/bin/env python3
"""A loopback HTTPS server for the update check's tests.

Usage: LoopbackHttpsServer.py CERT KEY MODE [TEXT]
Prints the port it listens on (127.0.0.1), then serves until it is killed. Modes:
  answer TEXT      every GET is answered 200 with TEXT as the body
  big              every GET is answered with 1 MB of digits and dots
  silent           connections are accepted and never answered (no TLS handshake either)
  redirect URL     every GET is redirected (302) to URL
  plain TEXT       as answer, but plain HTTP without TLS
"""
import socket
import ssl
import sys
import threading


def answer(connection, status, headers, body):
    head = "HTTP/1.1 %s\r\nContent-Length: %d\r\nConnection: close\r\n" % (status, len(body))
    for name, value in headers:
        head += "%s: %s\r\n" % (name, value)
    connection.sendall(head.encode() + b"\r\n" + body)


def serve(connection, context, mode, text):
    try:
        tls = connection if mode == "plain" else context.wrap_socket(connection, server_side=True)
        request = b""
        while b"\r\n\r\n" not in request:
            piece = tls.recv(4096)
            if not piece:
                return
            request += piece
        if mode in ("answer", "plain"):
            answer(tls, "200 OK", [("Content-Type", "text/plain")], text.encode())
        elif mode == "big":
            answer(tls, "200 OK", [("Content-Type", "text/plain")], b"9.9.9." * ((1 << 20) // 6 + 1))
        elif mode == "redirect":
            answer(tls, "302 Found", [("Location", text)], b"")
        tls.close()
    except (ssl.SSLError, OSError):
        pass


def main():
    cert, key, mode = sys.argv[1:4]
    text = sys.argv[4] if len(sys.argv) > 4 else ""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    held = []
    while True:
        connection, _ = listener.accept()
        if mode == "silent":
            held.append(connection)  # kept open, never read or answered
            continue
        threading.Thread(target=serve, args=(connection, context, mode, text), daemon=True).start()


if __name__ == "__main__":
    main()
