#pragma once
// Names the calling thread as debuggers, `top -H` and crash reports show it. Any thread.
#include <cstddef>
#include <string>

namespace noorvia {

// At most THREAD_NAME_LENGTH bytes of `name` are kept (the kernel's limit for thread names).
inline constexpr std::size_t THREAD_NAME_LENGTH = 15;
void nameThisThread(const std::string& name);

} // namespace noorvia
