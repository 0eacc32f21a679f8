#include "platform/linux/ui_process_gl.h"

#include <glib.h>

namespace noorvia::host {
namespace {

constexpr const char* GTK_GL_VARIABLE = "GDK_GL";
constexpr const char* EGL_VENDORS_VARIABLE = "__EGL_VENDOR_LIBRARY_FILENAMES";

// What this process set, and so must take back; a user's own setting is never touched.
bool gtkSettingOurs = false;
bool eglSettingOurs = false;

bool waylandSession() {
  const char* backend = g_getenv("GDK_BACKEND");
  if (backend && g_str_has_prefix(backend, "x11"))
    return false;
  return g_getenv("WAYLAND_DISPLAY") != nullptr;
}

} // namespace

void withholdGlFromUiProcess() {
  if (waylandSession() || !g_getenv("DISPLAY"))
    return;
  if (!g_getenv(GTK_GL_VARIABLE))
    gtkSettingOurs = g_setenv(GTK_GL_VARIABLE, "disable", TRUE);
  // An empty vendor list: the EGL loader finds no driver and reports no display, which the web
  // context accepts by drawing without GL in this process.
  if (!g_getenv(EGL_VENDORS_VARIABLE) && !g_getenv("__EGL_VENDOR_LIBRARY_DIRS"))
    eglSettingOurs = g_setenv(EGL_VENDORS_VARIABLE, "/dev/null", TRUE);
}

void releaseGtkGlSetting() {
  if (gtkSettingOurs)
    g_unsetenv(GTK_GL_VARIABLE);
  gtkSettingOurs = false;
}

void releaseEglSetting() {
  if (eglSettingOurs)
    g_unsetenv(EGL_VENDORS_VARIABLE);
  eglSettingOurs = false;
}

} // namespace noorvia::host
