"""A pointer for a headless wlroots compositor, which has no input device of
its own: a virtual pointer (the wlr-virtual-pointer protocol, spoken on the
Wayland socket directly).  The compositor takes its moves and clicks as it
takes a mouse's, and hands them to the window under the pointer."""

import os
import socket
import struct
import time

BUTTONS = {1: 0x110, 2: 0x112, 3: 0x111}  # BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


def _message(obj, opcode, payload=b""):
    return struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload


def _string(s):
    b = s.encode() + b"\0"
    return struct.pack("=I", len(b)) + b + b"\0" * (-len(b) % 4)


class VirtualPointer:
    """The pointer of the compositor's default seat, over a layout of
    `width` x `height`."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.next_id = 3
        found = self._roundtrip(_message(1, 1, struct.pack("=I", 2)))  # wl_display.get_registry as 2
        if "zwlr_virtual_pointer_manager_v1" not in found:
            raise RuntimeError("the compositor has no virtual pointers")
        manager, self.pointer = self.next_id, self.next_id + 1
        self.next_id += 2
        self._roundtrip(_message(2, 0, struct.pack("=I", found["zwlr_virtual_pointer_manager_v1"])
                                 + _string("zwlr_virtual_pointer_manager_v1") + struct.pack("=II", 1, manager))
                        + _message(manager, 0, struct.pack("=II", 0, self.pointer)))  # on the default seat

    def _roundtrip(self, requests):
        """Sends the requests and waits until the compositor has handled
        them (a wl_display.sync answered); returns the globals it told."""
        callback = self.next_id
        self.next_id += 1
        self.sock.sendall(requests + _message(1, 0, struct.pack("=I", callback)))
        found = {}
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack("=II", self.buffer[:8])
                size, opcode = word >> 16, word & 0xFFFF
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                if obj == 1 and opcode == 0:
                    raise RuntimeError("Wayland protocol error: %r" % body)
                if obj == 2 and opcode == 0:  # wl_registry.global
                    name, length = struct.unpack("=II", body[:8])
                    found[body[8:8 + length - 1].decode()] = name
                if obj == callback:
                    return found
            data = self.sock.recv(65536)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self.buffer += data

    def _event(self, opcode, payload):
        ms = int(time.monotonic() * 1000) & 0xFFFFFFFF
        # Each event is a frame of its own, as a mouse sends them.
        self._roundtrip(_message(self.pointer, opcode, struct.pack("=I", ms) + payload) + _message(self.pointer, 4))

    def move(self, x, y):
        x, y = min(max(int(x), 0), self.width - 1), min(max(int(y), 0), self.height - 1)
        self._event(1, struct.pack("=IIII", x, y, self.width, self.height))

    def press(self, button=1):
        self._event(2, struct.pack("=II", BUTTONS[button], 1))

    def release(self, button=1):
        self._event(2, struct.pack("=II", BUTTONS[button], 0))

    def click(self, x, y, button=1):
        self.move(x, y)
        self.press(button)
        self.release(button)

    def drag(self, x, y, dx, dy, steps=10):
        """Presses at x,y and moves dx,dy in steps before the release."""
        self.move(x, y)
        self.press()
        for step in range(1, steps + 1):
            self.move(x + dx * step // steps, y + dy * step // steps)
        self.release()

    def close(self):
        self.sock.close()
