#pragma once
// The local-file protocol's server: files below one folder, under appfile://localhost/.
#include <webkit2/webkit2.h>

#include <filesystem>

namespace noorvia::host {

// Registers the local-file scheme on `context`. `root` must outlive the context.
void registerLocalFileScheme(WebKitWebContext* context, const std::filesystem::path& root);

} // namespace noorvia::host
