"""_NET_WM_PING sent to a program's window every half second, as a window manager asks
whether a window still answers, through libX11 itself (no Python binding of X is needed).

  pinger = Pinger(':73', lambda: window_id_or_None)
  pinger.start(); ...; pinger.stop()
  pinger.sent, pinger.answered, pinger.late (pings not answered within `late_s`, with times)
"""
import ctypes
import ctypes.util
import threading
import time

X = ctypes.cdll.LoadLibrary(ctypes.util.find_library('X11') or 'libX11.so.6')
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

CLIENT_MESSAGE = 33
# Qt answers to the root with StructureNotify (and SubstructureRedirect, the window manager's).
STRUCTURE_NOTIFY = 1 << 17
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# A window that has just gone is no error of the walk's.
_ignore = ERROR_HANDLER(lambda d, e: 0)
X.XSetErrorHandler(_ignore)


class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [('type', ctypes.c_int), ('client', ClientMessage), ('pad', ctypes.c_long * 24)]


class Pinger(threading.Thread):
    def __init__(self, display, window, every_s=0.5, late_s=1.0):
        super().__init__(daemon=True)
        self.window, self.every_s, self.late_s = window, every_s, late_s
        self.d = X.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError('cannot open display ' + display)
        self.root = X.XDefaultRootWindow(self.d)
        self.protocols = X.XInternAtom(self.d, b'WM_PROTOCOLS', 0)
        self.ping = X.XInternAtom(self.d, b'_NET_WM_PING', 0)
        X.XSelectInput(self.d, self.root, STRUCTURE_NOTIFY)
        self.sent = self.answered = 0
        self.waiting = {}   # stamp -> (time sent, window)
        self.late = []      # (seconds since the epoch sent, seconds it took or None)
        self.longest = 0.0
        self.running = True
        self.stamp = 1000

    def run(self):
        next_at = time.time()
        while self.running:
            now = time.time()
            if now >= next_at:
                next_at = now + self.every_s
                w = self.window()
                if w:
                    self.send(int(w))
            while X.XPending(self.d):
                e = Event()
                X.XNextEvent(self.d, ctypes.byref(e))
                c = e.client
                if e.type == CLIENT_MESSAGE and c.message_type == self.protocols and c.l[0] == self.ping:
                    self.answer(c.l[1] & 0xffffffff)
            for stamp, (at, w) in list(self.waiting.items()):
                if now - at > 30:
                    self.late.append((at, None))
                    del self.waiting[stamp]
            time.sleep(0.02)

    def send(self, w):
        self.stamp += 1
        e = Event()
        c = e.client
        c.type, c.send_event, c.window, c.message_type, c.format = CLIENT_MESSAGE, 1, w, self.protocols, 32
        c.l[0], c.l[1], c.l[2] = self.ping, self.stamp, w
        X.XSendEvent(self.d, w, 0, 0, ctypes.byref(e))
        X.XFlush(self.d)
        self.waiting[self.stamp] = (time.time(), w)
        self.sent += 1

    def answer(self, stamp):
        if stamp not in self.waiting:
            return
        at, _ = self.waiting.pop(stamp)
        took = time.time() - at
        self.answered += 1
        self.longest = max(self.longest, took)
        if took > self.late_s:
            self.late.append((at, round(took, 2)))

    def stop(self):
        """Stops pinging; a ping of a window that went before it could answer is not counted."""
        self.running = False
        self.join(5)
        X.XCloseDisplay(self.d)
