// Download figures against the loopback HTTPS verse server: throughput over a surah of
// verse-sized files and the fixed cost of each file (tiny files), through the downloader the
// program uses (one client per download, files one after another, fsync before rename).
// Build and run: cmake --build build --target recitation_download_bench &&
// build/bench/recitation_download_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "recitations/downloader.h"
#include "scratch_dir.h"
#include "verse_server.h"

namespace {

using namespace noorvia;
using Clock = std::chrono::steady_clock;

std::string name(int n) {
  char text[11];
  std::snprintf(text, sizeof text, "002%03d.mp3", n);
  return text;
}

// Seconds to download `count` files of `folder` into a fresh store, median of `runs`.
double medianSeconds(const testing::VerseServer& server, const std::string& folder, int count,
                     int runs) {
  std::vector<std::string> files;
  for (int n = 1; n <= count; ++n)
    files.push_back(name(n));
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    testing::ScratchDir store;
    RecitationDownloads downloads;
    const RecitationDownloads::Pending pending(downloads, "bench:2");
    std::atomic<bool> quitting{false};
    const auto start = Clock::now();
    auto done = downloadRecitation(
        {.key = "bench:2", .reciter = "bench", .folder = folder, .files = files}, store.path(),
        {.base = server.base(), .caFile = server.caFile()}, pending, nullptr, quitting);
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    if (!done || !*done) {
      std::fprintf(stderr, "download failed: %s\n", done ? "cancelled" : done.error().c_str());
      std::exit(1);
    }
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main() {
  testing::VerseServer server;
  // a verse at 128 kbit/s lasts about 10 s: 160 KB
  constexpr int VERSES = 40, VERSE_BYTES = 160'000, TINY = 40;
  for (int n = 1; n <= VERSES; ++n) {
    // only what opens like an MP3 is stored
    server.serve("Big", name(n),
                 "ID3" + std::string(VERSE_BYTES - 3, static_cast<char>('a' + n % 26)));
    server.serve("Tiny", name(n), "ID3");
  }
  const double big = medianSeconds(server, "Big", VERSES, 5);
  const double tiny = medianSeconds(server, "Tiny", TINY, 5);
  std::printf("%d files of %d KB: %.0f ms median, %.1f MB/s, %.1f files/s\n", VERSES,
              VERSE_BYTES / 1000, big * 1e3, VERSES * VERSE_BYTES / big / 1e6, VERSES / big);
  std::printf("per-file overhead (%d files of 3 bytes): %.1f ms median per file\n", TINY,
              tiny * 1e3 / TINY);
}
