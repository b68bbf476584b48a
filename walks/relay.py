#!/usr/bin/env python3
"""A relay on a loopback port in front of the private MariaDB, which can go silent both ways.

Silent, it keeps every connection open and forwards nothing in either direction (what comes
meanwhile is held and sent on once it answers again), as a line that has stopped carrying
packets; new connections are accepted and held the same way. Used by the walks as a module
(Relay(target_port).silent(True)) or on its own:

    python3 walks/relay.py TARGET_PORT [LISTEN_PORT]     # prints the port it listens on;
                                                         # SIGUSR1 silences it, SIGUSR2 lets it answer
"""
import select, signal, socket, sys, threading, time


class Relay:
    def __init__(self, target_port, listen_port=0):
        self.target = ('127.0.0.1', int(target_port))
        self.server = socket.socket()
        self.server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.server.bind(('127.0.0.1', int(listen_port)))
        self.server.listen(64)
        self.port = self.server.getsockname()[1]
        self.quiet = threading.Event()
        self.lock = threading.Lock()
        self.silences = []  # (start, end) in time.time()
        threading.Thread(target=self._accept, daemon=True).start()

    def silent(self, on):
        with self.lock:
            if on and not self.quiet.is_set():
                self.quiet.set()
                self.silences.append([time.time(), None])
            elif not on and self.quiet.is_set():
                self.quiet.clear()
                self.silences[-1][1] = time.time()

    def _accept(self):
        while True:
            try:
                c, _ = self.server.accept()
            except OSError:
                return
            threading.Thread(target=self._pipe, args=(c,), daemon=True).start()

    def _pipe(self, client):
        while self.quiet.is_set():
            time.sleep(0.05)
        try:
            up = socket.create_connection(self.target)
        except OSError:
            client.close()
            return
        ends = {client: up, up: client}
        held = {client: b'', up: b''}  # what is to be written to each end
        ended = False  # an end closed: told to the other once the line answers
        try:
            while True:
                r, _, _ = select.select([] if ended else [client, up], [], [], 0.05)
                for s in r:
                    data = s.recv(65536)
                    if not data:
                        ended = True
                        break
                    held[ends[s]] += data
                if not self.quiet.is_set():
                    for s in (client, up):
                        if held[s]:
                            s.sendall(held[s])
                            held[s] = b''
                    if ended:
                        return
        except OSError:
            return
        finally:
            client.close()
            up.close()


if __name__ == '__main__':
    relay = Relay(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else 0)
    signal.signal(signal.SIGUSR1, lambda *_: relay.silent(True))
    signal.signal(signal.SIGUSR2, lambda *_: relay.silent(False))
    print(relay.port, flush=True)
    while True:
        time.sleep(3600)
