#!/usr/bin/env python3
"""A loopback relay to a server that goes silent both ways while the file STALL exists.

  relay.py LISTEN_PORT SERVER_PORT STALL_FILE LOG_FILE

While STALL exists the bytes of every connection are held (neither way moves), so is a
connection's end from either side, and a new connection is taken but not joined to the
server until it clears: the line of a cable
that carries nothing, not one that is cut. The log has a line for each connection opened
and closed and for each packet start the program sends: the time (seconds since the
epoch), the connection's number, and for a packet its length and command byte, so a walk
can tell what the program sent after a given moment (0x01 is a connection's quit).
"""
import os
import socket
import sys
import threading
import time

listen, upstream, stall, log_path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
log_lock = threading.Lock()
log_file = open(log_path, 'a', buffering=1)


def log(*fields):
    with log_lock:
        log_file.write(' '.join(str(f) for f in (f'{time.time():.3f}', *fields)) + '\n')


def stalled():
    return os.path.exists(stall)


def pump(n, a, b, from_program):
    pending, skip = b'', 0
    try:
        while True:
            d = a.recv(65536)
            if not d:
                break
            if from_program:
                # The protocol's packets: 3 bytes of length, a sequence byte, then the
                # command's first byte. Only starts of commands (sequence 0) are noted.
                if skip >= len(d):
                    skip -= len(d)
                else:
                    pending += d[skip:]
                    skip = 0
                while len(pending) >= 5:
                    size = int.from_bytes(pending[:3], 'little')
                    if pending[3] == 0:
                        log('send', n, size, f'0x{pending[4]:02x}')
                    if len(pending) < 4 + size:
                        skip, pending = 4 + size - len(pending), b''
                        break
                    pending = pending[4 + size:]
            while stalled():
                time.sleep(0.02)
            b.sendall(d)
    except OSError:
        pass
    # An end is carried no sooner than a byte would be: a server that ends a session while
    # the line is silent is heard of once the line is back.
    while stalled():
        time.sleep(0.02)
    for s in (a, b):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
    log('end', n, 'program' if from_program else 'server')


def carry(n, c):
    log('open', n)
    while stalled():
        time.sleep(0.02)
    try:
        u = socket.create_connection(('127.0.0.1', upstream))
    except OSError:
        c.close()
        return
    threading.Thread(target=pump, args=(n, c, u, True), daemon=True).start()
    threading.Thread(target=pump, args=(n, u, c, False), daemon=True).start()


s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', listen))
s.listen(64)
count = 0
while True:
    c, _ = s.accept()
    count += 1
    threading.Thread(target=carry, args=(count, c), daemon=True).start()
