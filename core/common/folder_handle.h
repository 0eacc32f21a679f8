#pragma once
// A folder held open, whose entries are reached relative to it and never through a symbolic
// link: once it is held, whatever later appears at its path cannot redirect what is done
// inside it. Moves only; closes when it goes. Any thread.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace noorvia {

// A file of a held folder open for writing. Moves only; closes (without flushing to the disk)
// when it goes.
class FolderFile {
public:
  FolderFile(FolderFile&& other) noexcept;
  FolderFile& operator=(FolderFile&&) = delete;
  ~FolderFile();

  // Writes all of `bytes`.
  std::error_code write(std::string_view bytes);
  // Waits until the disk holds what was written, then closes the file.
  std::error_code flushToDiskAndClose();

private:
  friend class FolderHandle;
  explicit FolderFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

class FolderHandle {
public:
  // Opens the folder at `path`. Links on the way to it are followed: it is where the user keeps
  // it.
  static std::expected<FolderHandle, std::error_code> open(const std::filesystem::path& path);

  FolderHandle(FolderHandle&& other) noexcept;
  FolderHandle& operator=(FolderHandle&&) = delete;
  ~FolderHandle();

  // Opens the entry `name` as a folder; with `create` it is made first when missing. A link
  // there fails with errc::too_many_symbolic_link_levels, anything else that is not a folder
  // with errc::not_a_directory.
  std::expected<FolderHandle, std::error_code> subfolder(const std::string& name,
                                                         bool create) const;

  // The size of the entry `name` when it is a regular file itself (a link is not followed).
  std::optional<std::uint64_t> regularFileSize(const std::string& name) const;

  // Opens the entry `name` for writing, made when missing and emptied when present. A link
  // there is refused, never written through.
  std::expected<FolderFile, std::error_code> writeFile(const std::string& name) const;

  // Gives the entry `from` the name `to`, replacing what `to` named.
  std::error_code rename(const std::string& from, const std::string& to) const;

  // Removes the entry `name` (a link is removed itself, never what it points to).
  std::error_code remove(const std::string& name) const;

private:
  explicit FolderHandle(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

} // namespace noorvia
