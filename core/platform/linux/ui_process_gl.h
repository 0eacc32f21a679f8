#pragma once
// Keeps the GL driver out of the program's own process.
//
// The window shows one small page that the web process draws in software (hardware
// acceleration is off), so this process never renders with GL. Still, GTK probes GLX when it
// opens an X display and the web context creates an EGL display, and each loads the whole
// Mesa driver with LLVM: about 20 MB and tens of milliseconds at every start. These calls hide
// the driver from exactly those two steps and then give the environment back, because the web
// process, started later, cannot run without EGL.
//
// Only for X11 sessions: under Wayland the defaults are kept. Anything the user has already
// set for GTK or EGL is left alone.

namespace noorvia::host {

// Before gtk_init.
void withholdGlFromUiProcess();

// After gtk_init: GTK has made its choice, later processes must not inherit it.
void releaseGtkGlSetting();

// After the web context exists and before any web view loads: the helper processes started
// from now on get the EGL driver back.
void releaseEglSetting();

} // namespace noorvia::host
