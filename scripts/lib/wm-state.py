#!/usr/bin/env python3
"""Marks each top-level window of the X display as a window manager would in
its WM_STATE property: NormalState once mapped, WithdrawnState once unmapped.

The virtual displays run no window manager, so nothing sets WM_STATE, and
Wine, which waits for it after it maps or before it unmaps a window of its
own, gives up only after two seconds each time (its "wait timed out").
This does nothing else: no frame, no move, no focus. It prints "ready" once
it watches the display, and ends with the display.
"""
import ctypes
import ctypes.util
import sys

MAP_NOTIFY = 19
UNMAP_NOTIFY = 18
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
PROP_MODE_REPLACE = 0
WITHDRAWN_STATE, NORMAL_STATE = 0, 1


class MapOrUnmapEvent(ctypes.Structure):
    # XMapEvent and XUnmapEvent have this layout: their last field differs
    # in meaning only.
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("last", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapOrUnmapEvent), ("pad", ctypes.c_long * 24)]


ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def main():
    xlib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("wm-state: cannot open the display")
    # A window may be gone before its state is set: X's error is ignored.
    ignore_errors = ErrorHandler(lambda _display, _error: 0)
    xlib.XSetErrorHandler(ignore_errors)
    wm_state = xlib.XInternAtom(display, b"WM_STATE", 0)
    xlib.XSelectInput(display, xlib.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    xlib.XSync(display, 0)
    print("ready", flush=True)
    event = XEvent()
    while xlib.XNextEvent(display, ctypes.byref(event)) == 0:
        if event.type == MAP_NOTIFY and not event.map.last:  # not override-redirect
            state = NORMAL_STATE
        elif event.type == UNMAP_NOTIFY:
            state = WITHDRAWN_STATE
        else:
            continue
        value = (ctypes.c_long * 2)(state, 0)  # the state, and no icon window
        xlib.XChangeProperty(display, event.map.window, wm_state, wm_state, 32, PROP_MODE_REPLACE,
                             ctypes.cast(value, ctypes.c_void_p), 2)
        xlib.XFlush(display)


if __name__ == "__main__":
    main()
