// platform/window_identity_x11_gl.cpp -- _NET_WM_PID on the window GLUT made current.
#include "platform/window_identity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

void markWindowWithProcess() {
    Display* connection = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (!connection || window == None)
        return;
    const Atom pidAtom = XInternAtom(connection, "_NET_WM_PID", False);
    // Format 32 properties are passed as longs, whatever their size on the wire.
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(connection, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(connection);
}

} // namespace platform
