// Time from download_and_install to the new tree in place, for a package of the real size: the
// built executable and its recordings packed as the release packs them, served over loopback
// HTTPS, verified with a minisign key made for the run. Prints the median of the runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

#include "recording_app_handle.h"
#include "signing_key.h"
#include "updater/updater_commands.h"
#include "verse_server.h"

namespace fs = std::filesystem;
using namespace noorvia;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: update_install_bench <folder of the built executable> [runs]\n");
    return 2;
  }
  // Must hold both the `noorvia-desktop` executable and the `adhan` folder; a missing one makes
  // the copies below throw.
  const fs::path built = argv[1];
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  testing::ScratchDir dir;
  testing::VerseServer server;
  testing::SigningKey key;

  // The install tree as the release packs it: executable, recordings, desktop entry.
  const fs::path tree = dir.path() / "noorvia-0.9.1";
  // The folder name is repeated in the desktop entry's path and in the tar command, so the three
  // have to change together.
  fs::create_directories(tree);
  fs::copy_file(built / "noorvia-desktop", tree / "noorvia-desktop");
  fs::copy(built / "adhan", tree / "adhan", fs::copy_options::recursive);
  dir.write("noorvia-0.9.1/com.zarqelvo.noorvia.desktop", "[Desktop Entry]\n");
  const fs::path package = dir.path() / "noorvia-0.9.1.tar.gz";
  // With `-C` the archive's paths start at `noorvia-0.9.1/` instead of carrying the scratch
  // folder's own path.
  if (std::system(("tar -czf " + package.string() + " -C " + dir.path().string() + " noorvia-0.9.1")
                      .c_str()) != 0)
    return 1;
  server.serve("u", "noorvia-0.9.1.tar.gz", testing::readText(package));
  // The signature is made over the finished package, so the manifest has to come after tar. The
  // folder `u` given to `serve` shows up as `/data/u/` in the address.
  server.serve("u", "latest.json",
               Json{{"version", "0.9.1"},
                    {"url", server.base() + "/data/u/noorvia-0.9.1.tar.gz"},
                    {"signature", testing::base64(key.sign(package))}}
                   .dump());
  std::printf("package %.1f MiB (tree %.1f MiB)\n",
              static_cast<double>(fs::file_size(package)) / 1048576.0, [&] {
                // Sums the unpacked files, to set beside the compressed size.
                std::uintmax_t total = 0;
                for (auto& e : fs::recursive_directory_iterator(tree))
                  if (e.is_regular_file())
                    total += e.file_size();
                return static_cast<double>(total) / 1048576.0;
              }());

  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    // Each run installs over its own fresh copy, made before the clock starts, so no run meets the
    // tree an earlier one left.
    const fs::path installed = dir.path() / ("home" + std::to_string(run)) / "noorvia";
    fs::create_directories(installed.parent_path());
    fs::copy(tree, installed, fs::copy_options::recursive);
    // The copied tree has the same content as the package; only `currentVersion`, 0.9.0 against
    // the manifest's 0.9.1, makes it count as older.
    auto service = std::make_shared<UpdaterService>(
        updater::UpdaterSettings{.endpoint = server.base() + "/data/u/latest.json",
                                 .publicKey = key.publicKey(),
                                 .currentVersion = "0.9.0",
                                 .http = {.caFile = server.caFile()}},
        installed / "noorvia-desktop", "com.zarqelvo.noorvia.desktop", UpdaterTexts{});
    host::CommandRegistry registry;
    (void)registry.add(updaterPlugin(service).commands);
    testing::RecordingAppHandle app;
    host::CommandContext context{app};
    // The callback holds `answer` by reference, so this frame must wait for it; `get()` blocks
    // until the result is set, on whichever thread that happens.
    std::promise<host::CommandResult> answer;
    const auto start = std::chrono::steady_clock::now();
    registry.dispatch("plugin:updater|download_and_install", Json::object(), context,
                      [&](host::CommandResult result) { answer.set_value(std::move(result)); });
    auto result = answer.get_future().get();
    // Read before `stop()`, so that shutting the service down isn't counted.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    service->stop();
    if (!result) {
      std::fprintf(stderr, "install failed: %s\n", result.error().c_str());
      return 1;
    }
    times.push_back(ms);
    std::printf("run %d: %.0f ms\n", run + 1, ms);
    fs::remove_all(installed.parent_path());
  }
  // Sorting also puts the fastest and slowest runs at the ends. With 5 runs the median is index 2;
  // with 4 it is index 2 as well, the upper of the middle two.
  std::sort(times.begin(), times.end());
  std::printf("download_and_install to tree in place: %.0f ms median (%.0f–%.0f)\n",
              times[times.size() / 2], times.front(), times.back());
}
