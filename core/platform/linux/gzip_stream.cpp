/*
 * Turns a gzip file into a stream of its decompressed bytes. open() wraps the file's stream in a
 * zlib converter stream and keeps only the outer one, which holds its own references to the rest.
 * read() then pulls from it, and a failure in either comes back as GLib's error text.
 */
#include "updater/gzip_stream.h"

#include <gio/gio.h>

#include "platform/linux/gobject_ptr.h"

namespace noorvia::updater {
namespace {

// Takes over the error, which must not be null: the text is copied before it is freed.
std::string takeMessage(GError* error) {
  std::string message = error->message;
  g_error_free(error);
  return message;
}

} // namespace

// GIO's zlib decompressor over the file's input stream.
struct GzipStream::Stream {
  host::GObjectPtr<GInputStream> input;
};

GzipStream::GzipStream(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}
GzipStream::GzipStream(GzipStream&&) noexcept = default;
GzipStream::~GzipStream() = default;

std::expected<GzipStream, std::string> GzipStream::open(const std::filesystem::path& file) {
  const host::GObjectPtr<GFile> gfile(g_file_new_for_path(file.c_str()));
  GError* error = nullptr;
  const host::GObjectPtr<GFileInputStream> raw(g_file_read(gfile.get(), nullptr, &error));
  if (!raw)
    return std::unexpected(takeMessage(error));
  const host::GObjectPtr<GZlibDecompressor> gunzip(
      g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP));
  host::GObjectPtr<GInputStream> input(
      g_converter_input_stream_new(G_INPUT_STREAM(raw.get()), G_CONVERTER(gunzip.get())));
  return GzipStream(std::make_unique<Stream>(Stream{std::move(input)}));
}

// Blocks until `size` bytes are there or the data ends, so a smaller count, 0 included, means the
// end and not an error.
std::expected<std::size_t, std::string> GzipStream::read(void* into, std::size_t size) {
  gsize got = 0;
  GError* error = nullptr;
  if (!g_input_stream_read_all(stream_->input.get(), into, size, &got, nullptr, &error))
    return std::unexpected(takeMessage(error));
  return got;
}

} // namespace noorvia::updater
