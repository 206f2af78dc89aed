"""A Wayland compositor of a few lines for what no real one here does: it
speaks just enough of the wire protocol for one layer-shell client (the
globals, a wl_output, surfaces, shared-memory buffers, layer surfaces),
shows nothing, and lets a test send the events it chooses, such as closing
a layer surface while its output stays."""

import os
import select
import socket
import struct
import tempfile
import time

from xharness import check

# The requests whose new objects matter here: (interface, opcode) -> the
# interface of the object made, and the place of its id among the words.
MAKES = {("wl_display", 0): "wl_callback", ("wl_display", 1): "wl_registry",
         ("wl_compositor", 0): "wl_surface", ("wl_compositor", 1): "wl_region",
         ("wl_shm", 0): "wl_shm_pool", ("wl_shm_pool", 0): "wl_buffer", ("wl_surface", 3): "wl_callback",
         ("zwlr_layer_shell_v1", 0): "zwlr_layer_surface_v1"}
GLOBALS = [("wl_compositor", 4), ("wl_shm", 1), ("zwlr_layer_shell_v1", 1), ("wl_output", 4)]
XRGB8888 = 1


def string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class LayerCompositor:
    def __init__(self, output=("FAKE-1", 640, 480)):
        self.output = output
        self._folder = tempfile.TemporaryDirectory()
        self.env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(XDG_RUNTIME_DIR=self._folder.name, WAYLAND_DISPLAY="wayland-fake")
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(os.path.join(self._folder.name, "wayland-fake"))
        self._listener.listen(1)
        self._client = None
        self._objects = {1: "wl_display"}
        self._input = b""
        self.layer_surfaces = []  # ids, as the client asks for them
        self.acked = set()        # layer surfaces that acknowledged a configure
        self.outputs = []         # the ids of the client's wl_output

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for end in (self._client, self._listener):
            if end is not None:
                end.close()
        self._folder.cleanup()

    def send(self, target, opcode, payload=b""):
        self._client.sendall(struct.pack("<II", target, (8 + len(payload)) << 16 | opcode) + payload)

    def configure(self, layer_surface):
        self.send(layer_surface, 0, struct.pack("<III", len(self.layer_surfaces), *self.output[1:]))

    def close(self, layer_surface):
        self.send(layer_surface, 1)

    def describe_output(self):
        name, width, height = self.output
        for output in self.outputs:
            self.send(output, 0, struct.pack("<iiiii", 0, 0, 0, 0, 0) + string("fake") + string("fake") +
                      struct.pack("<i", 0))
            self.send(output, 1, struct.pack("<Iiii", 3, width, height, 60000))
            self.send(output, 3, struct.pack("<i", 1))
            self.send(output, 4, string(name))
            self.send(output, 2)

    def run_until(self, condition, what, timeout=10.0):
        """Answers the client until `condition()` holds."""
        deadline = time.monotonic() + timeout
        while not condition():
            check(time.monotonic() < deadline, what)
            self._serve(deadline - time.monotonic())

    def _serve(self, timeout):
        ready, _, _ = select.select([self._client or self._listener], [], [], max(timeout, 0))
        if not ready:
            return
        if self._client is None:
            self._client, _ = self._listener.accept()
            return
        data, fds, _, _ = socket.recv_fds(self._client, 65536, 16)
        for fd in fds:
            os.close(fd)
        check(data, "the client went")
        self._input += data
        while len(self._input) >= 8:
            target, word = struct.unpack_from("<II", self._input)
            size = word >> 16
            if len(self._input) < size:
                break
            self._request(target, word & 0xFFFF, self._input[8:size])
            self._input = self._input[size:]

    def _request(self, target, opcode, args):
        interface = self._objects.get(target)
        if interface == "wl_registry" and opcode == 0:  # bind: name, interface, version, id
            length = struct.unpack_from("<I", args, 4)[0]
            name = args[8:8 + length - 1].decode()
            made = struct.unpack_from("<I", args, 8 + length + (-length % 4) + 4)[0]
            self._objects[made] = name
            if name == "wl_shm":
                self.send(made, 0, struct.pack("<I", XRGB8888))
            elif name == "wl_output":
                self.outputs.append(made)
                self.describe_output()
            return
        made = MAKES.get((interface, opcode))
        if made is not None:
            self._objects[struct.unpack_from("<I", args)[0]] = made
        if interface == "wl_display" and opcode == 1:
            for number, (name, version) in enumerate(GLOBALS, 1):
                self.send(struct.unpack_from("<I", args)[0], 0, struct.pack("<I", number) + string(name) +
                          struct.pack("<I", version))
        elif made == "wl_callback" and interface == "wl_display":
            self.send(struct.unpack_from("<I", args)[0], 0, struct.pack("<I", 0))
        elif made == "zwlr_layer_surface_v1":
            layer_surface = struct.unpack_from("<I", args)[0]
            self.layer_surfaces.append(layer_surface)
        elif interface == "zwlr_layer_surface_v1" and opcode == 6:
            self.acked.add(target)
