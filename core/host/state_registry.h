#pragma once
// The application's shared records, one per type, reachable from every command.
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace noorvia::host {

class StateRegistry {
public:
  // Registers (or replaces) the record of type T.
  template <class T> void manage(std::shared_ptr<T> value) {
    std::lock_guard lock(mutex_);
    values_[std::type_index(typeid(T))] = std::move(value);
  }

  // The record of type T, or null when none was registered.
  template <class T> std::shared_ptr<T> get() const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(std::type_index(typeid(T)));
    if (it == values_.end())
      return nullptr;
    return std::static_pointer_cast<T>(it->second);
  }

private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

} // namespace noorvia::host
