#include "common/shared_library.h"

#include <dlfcn.h>

namespace noorvia {

std::expected<SharedLibrary, std::string> SharedLibrary::open(const std::string& file) {
  // its own symbols stay its own: nothing loaded before it binds to them
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return std::unexpected(std::string(dlerror()));
  return SharedLibrary(handle);
}

void* SharedLibrary::function(const char* name) const {
  return dlsym(handle_, name);
}

} // namespace noorvia
