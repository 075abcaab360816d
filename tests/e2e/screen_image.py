"""The screen's pixels as the X server holds them: one GetImage of the root window, through
libxcb. xwd is not used: with more than one visual on the display it pieces its image together
window by window and paints a window that lies wholly over another one of the same program
black, although the screen shows it drawn."""

import ctypes

_xcb = ctypes.CDLL("libxcb.so.1")
_libc = ctypes.CDLL(None)

# Offsets into libxcb's structures (xcb/xproto.h).
_SETUP_IMAGE_BYTE_ORDER = 30
_SCREEN_WIDTH, _SCREEN_HEIGHT, _SCREEN_DEPTH = 20, 22, 38
_ZPIXMAP = 2
# Xvfb's 24-bit TrueColor: four bytes a pixel.
_MASKS = (0xFF0000, 0x00FF00, 0x0000FF)


class _ScreenIterator(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("rem", ctypes.c_int), ("index", ctypes.c_int)]


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


_xcb.xcb_connect.restype = ctypes.c_void_p
_xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
_xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
_xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
_xcb.xcb_get_setup.restype = ctypes.c_void_p
_xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
_xcb.xcb_setup_roots_iterator.restype = _ScreenIterator
_xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
_xcb.xcb_get_image.restype = _Cookie
_xcb.xcb_get_image.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_int16,
                               ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint32]
_xcb.xcb_get_image_reply.restype = ctypes.c_void_p
_xcb.xcb_get_image_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
_xcb.xcb_get_image_data.restype = ctypes.c_void_p
_xcb.xcb_get_image_data.argtypes = [ctypes.c_void_p]
_xcb.xcb_get_image_data_length.argtypes = [ctypes.c_void_p]
_libc.free.argtypes = [ctypes.c_void_p]


class ScreenImage:
    def __init__(self, pixels, width, height, order):
        self.width, self.height = width, height
        self._pixels = pixels
        self._order = order

    def pixel(self, x, y):
        """(r, g, b), each 0..255."""
        at = (y * self.width + x) * 4
        value = int.from_bytes(self._pixels[at:at + 4], self._order)
        return tuple((value & mask) >> ((mask & -mask).bit_length() - 1) for mask in _MASKS)

    def region(self, x, y, width, height):
        """Every pixel of a rectangle, clipped to the image."""
        for row in range(max(y, 0), min(y + height, self.height)):
            for col in range(max(x, 0), min(x + width, self.width)):
                yield self.pixel(col, row)


def grab(display):
    """The whole screen of the X display named display (":3")."""
    connection = _xcb.xcb_connect(display.encode(), None)
    try:
        if _xcb.xcb_connection_has_error(connection):
            raise OSError(f"cannot connect to the X display {display}")
        setup = _xcb.xcb_get_setup(connection)
        screen = _xcb.xcb_setup_roots_iterator(setup).data
        root = ctypes.c_uint32.from_address(screen).value
        width = ctypes.c_uint16.from_address(screen + _SCREEN_WIDTH).value
        height = ctypes.c_uint16.from_address(screen + _SCREEN_HEIGHT).value
        if ctypes.c_uint8.from_address(screen + _SCREEN_DEPTH).value != 24:
            raise ValueError("the screen is not 24 bits deep")
        order = "little" if ctypes.c_uint8.from_address(setup + _SETUP_IMAGE_BYTE_ORDER).value == 0 \
            else "big"
        cookie = _xcb.xcb_get_image(connection, _ZPIXMAP, root, 0, 0, width, height, 0xFFFFFFFF)
        reply = _xcb.xcb_get_image_reply(connection, cookie, None)
        if not reply:
            raise OSError("the X server sent no image of the screen")
        try:
            length = _xcb.xcb_get_image_data_length(reply)
            if length != width * height * 4:
                raise ValueError(f"{length} bytes for a {width}x{height} screen")
            pixels = ctypes.string_at(_xcb.xcb_get_image_data(reply), length)
        finally:
            _libc.free(reply)
        return ScreenImage(pixels, width, height, order)
    finally:
        _xcb.xcb_disconnect(connection)
