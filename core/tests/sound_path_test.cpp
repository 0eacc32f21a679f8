/*
 * Checks how a sound reference becomes a file path, using real files in a scratch folder: a
 * bundled id gives its mp3 in the adhan folder, a path to an ordinary file gives itself, and
 * anything else gives nabawi.mp3, or no path when that is absent too.
 */
#include "alarms/sound_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scratch_dir.h"

namespace noorvia {
namespace {

using testing::ScratchDir;

TEST(SoundPath, ResolvesReferencesWithTheFallback) {
  ScratchDir resources;
  const auto nabawi = resources.write("adhan/nabawi.mp3");
  const auto nabawiShort = resources.write("adhan/nabawi-short.mp3");
  const auto velmora = resources.write("adhan/velmora.mp3");
  const auto userFile = resources.write("music/my adhan.ogg");
  const auto fifo = resources.path() / "music/fifo";
  // The pipe has to exist for its case to mean anything: a missing path also resolves to nabawi,
  // so a failed mkfifo would go unnoticed below.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  struct Case {
    const char* name;
    std::optional<std::string> sound;
    std::optional<std::filesystem::path> expected;
  };
  const std::vector<Case> cases = {
      {"bundled id", "bundled:velmora", velmora},
      {"short version", "bundled:nabawi-short", nabawiShort},
      {"id without a file", "bundled:quintaro", nabawi},
      {"empty id", "bundled:", nabawi},
      {"prefix is case-sensitive", "Bundled:velmora", nabawi},
      {"shorter than the prefix", "bundled", nabawi},
      {"null", std::nullopt, nabawi},
      {"user file", userFile.string(), userFile},
      {"missing user file", (resources.path() / "gone.mp3").string(), nabawi},
      {"empty text", "", nabawi},
      // Opening either would hold the audio thread (a FIFO until someone writes to it).
      {"a FIFO", fifo.string(), nabawi},
      {"a folder", (resources.path() / "music").string(), nabawi},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolveSoundPath(resources.path(), c.sound), c.expected) << c.name;
}

TEST(SoundPath, GivesNoneWhenNotEvenTheFallbackExists) {
  ScratchDir resources;
  resources.write("adhan/velmora.mp3");
  EXPECT_EQ(resolveSoundPath(resources.path(), std::nullopt), std::nullopt);
  // The unknown id falls back to nabawi, which is absent here; velmora.mp3, though present, is not
  // taken in its place.
  EXPECT_EQ(resolveSoundPath(resources.path(), "bundled:sandwar"), std::nullopt);
  EXPECT_EQ(resolveSoundPath(std::nullopt, "bundled:velmora"), std::nullopt); // no resource folder
  // Takes the bare id, without the "bundled:" prefix.
  EXPECT_EQ(builtinSoundPath(resources.path(), "velmora"), resources.path() / "adhan/velmora.mp3");
}

} // namespace
} // namespace noorvia
