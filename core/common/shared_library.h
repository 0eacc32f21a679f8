#pragma once
// A shared library opened while the program runs, for code that is needed only now and then:
// until it is opened, neither it nor the libraries it links take any memory. Once opened it
// stays loaded for the rest of the run. Any thread.
#include <expected>
#include <string>

namespace noorvia {

class SharedLibrary {
public:
  // `file` is the library's file name as the system's loader looks it up.
  static std::expected<SharedLibrary, std::string> open(const std::string& file);

  // The address of the function `name`, or nullptr when the library has none.
  void* function(const char* name) const;

private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

} // namespace noorvia
