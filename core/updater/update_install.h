#pragma once
// Installing a verified update package on Linux. The program runs from a per-user install
// tree: a folder holding the executable, the "adhan" recordings, the desktop entry and the
// icons. The package (a .tar.gz whose single top folder is such a tree) is unpacked beside the
// running tree and swapped in with one rename; the running tree is kept as ".<name>.previous"
// until the new version has started. User data lives elsewhere and is never touched.
// Any thread.
#include <expected>
#include <filesystem>
#include <string>

namespace noorvia::updater {

struct InstallTree {
  std::filesystem::path root;       // the folder that gets replaced
  std::filesystem::path executable; // relative to root
};

enum class InstallRefusal {
  SystemWide,      // the package manager's to update (e.g. below /usr, not the user's)
  NotAnInstallTree // a build folder or anything without the tree's desktop entry
};

// The tree that holds `executable`, if it is a per-user install tree this user may replace.
// `desktopEntry` is the file name that marks a tree (it sits beside the executable).
std::expected<InstallTree, InstallRefusal>
locateInstallTree(const std::filesystem::path& executable, const std::string& desktopEntry);

// Where the unpacked package and the download wait: a fresh folder beside the tree, on the
// same file system so that the swap is a rename. The caller removes it.
std::expected<std::filesystem::path, std::string> makeStagingDir(const InstallTree& tree);

// Unpacks `package` (already verified) inside `staging`, checks that it carries the
// executable, and swaps it in for the running tree; the running tree becomes the previous one.
// On any error the running tree is left as it was.
std::expected<void, std::string> installPackage(const InstallTree& tree,
                                                const std::filesystem::path& package,
                                                const std::filesystem::path& staging);

// The tree replaced by the last update, once its successor runs.
std::filesystem::path previousTree(const InstallTree& tree);
void removePreviousTree(const InstallTree& tree);

} // namespace noorvia::updater
