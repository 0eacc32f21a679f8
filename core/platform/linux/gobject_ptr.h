#pragma once
// Owning pointers for GLib-family objects, so a reference taken is dropped on every path.
#include <glib-object.h>

#include <memory>

namespace noorvia::host {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Holds one reference to a GObject (a pixbuf, a stream, a D-Bus connection, a widget that was
// sunk with g_object_ref_sink).
template <class T> using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
// Memory GLib hands over to be released with g_free.
template <class T> using GMallocPtr = std::unique_ptr<T, GFree>;

} // namespace noorvia::host
