#include "updater/update_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio> // renameat2 and RENAME_EXCHANGE
#include <cstring>

#include "updater/tar_archive.h"

namespace noorvia::updater {
namespace fs = std::filesystem;
namespace {

std::string systemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool ownedAndWritable(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid() &&
         ::access(path.c_str(), W_OK) == 0;
}

} // namespace

std::expected<InstallTree, InstallRefusal> locateInstallTree(const fs::path& executable,
                                                             const std::string& desktopEntry) {
  const fs::path root = executable.parent_path();
  // Both the tree and its parent must be the user's: the swap renames the tree inside it.
  if (!ownedAndWritable(root) || !ownedAndWritable(root.parent_path()))
    return std::unexpected(InstallRefusal::SystemWide);
  std::error_code error;
  if (!fs::is_regular_file(root / desktopEntry, error))
    return std::unexpected(InstallRefusal::NotAnInstallTree);
  return InstallTree{.root = root, .executable = executable.filename()};
}

std::expected<fs::path, std::string> makeStagingDir(const InstallTree& tree) {
  std::string pattern =
      (tree.root.parent_path() / ("." + tree.root.filename().string() + ".new-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    return std::unexpected(systemError("cannot make a folder beside " + tree.root.string()));
  return fs::path(pattern);
}

fs::path previousTree(const InstallTree& tree) {
  return tree.root.parent_path() / ("." + tree.root.filename().string() + ".previous");
}

std::expected<void, std::string> installPackage(const InstallTree& tree, const fs::path& package,
                                                const fs::path& staging) {
  const fs::path unpacked = staging / "tree";
  std::error_code error;
  fs::create_directory(unpacked, error);
  if (error)
    return std::unexpected("cannot unpack the update: " + error.message());
  auto newTree = updater::extractTarGz(package, unpacked);
  if (!newTree)
    return std::unexpected(newTree.error());
  const fs::path executable = *newTree / tree.executable;
  struct stat info {};
  if (::lstat(executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      !(info.st_mode & S_IXUSR))
    return std::unexpected("the update package has no executable " + tree.executable.string());

  // The previous tree of an earlier update that never started is replaced by this one's.
  const fs::path previous = previousTree(tree);
  fs::remove_all(previous, error);
  if (error)
    return std::unexpected("cannot remove " + previous.string() + ": " + error.message());
  // The new files reach the disk before any name points at them.
  if (const int fd = ::open(tree.root.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }

  // One exchange: at every moment the tree's name holds a whole tree.
  if (::renameat2(AT_FDCWD, newTree->c_str(), AT_FDCWD, tree.root.c_str(), RENAME_EXCHANGE) == 0) {
    if (::rename(newTree->c_str(), previous.c_str()) != 0)
      return std::unexpected(systemError("cannot keep the previous version"));
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS)
    return std::unexpected(systemError("cannot swap in the update"));
  // File systems without the exchange: two renames, undone if the second fails.
  if (::rename(tree.root.c_str(), previous.c_str()) != 0)
    return std::unexpected(systemError("cannot move the running version aside"));
  if (::rename(newTree->c_str(), tree.root.c_str()) != 0) {
    const std::string failure = systemError("cannot move the update in place");
    ::rename(previous.c_str(), tree.root.c_str());
    return std::unexpected(failure);
  }
  return {};
}

void removePreviousTree(const InstallTree& tree) {
  std::error_code ignored;
  fs::remove_all(previousTree(tree), ignored);
}

} // namespace noorvia::updater
