// The core's fallback recording must be the catalogue's default and must ship, or a null sound,
// a missing file and an unknown id would all play nothing.
#include "alarms/sound_path.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace noorvia {
namespace {

nlohmann::json readCatalogue() {
  std::ifstream in(NOORVIA_ADHAN_CATALOGUE);
  return nlohmann::json::parse(in);
}

TEST(AdhanCatalogue, FallbackIsTheCatalogueDefault) {
  EXPECT_EQ(readCatalogue().at("default").get<std::string>(), FALLBACK_SOUND_ID);
}

TEST(AdhanCatalogue, EveryShippedRecordingResolvesInTheBuiltResources) {
  const std::filesystem::path resources = NOORVIA_BUILT_RESOURCES;
  const auto fallback = builtinSoundPath(resources, FALLBACK_SOUND_ID);
  ASSERT_TRUE(fallback.has_value()) << "no " << FALLBACK_SOUND_ID << ".mp3 beside the program";
  EXPECT_EQ(resolveSoundPath(resources, std::nullopt), fallback);

  // The catalogue is kept in a local: a range-for over a member of a temporary would read freed
  // memory once the temporary is gone.
  const auto catalogue = readCatalogue();
  for (const auto& item : catalogue.at("items")) {
    const auto id = item.at("id").get<std::string>();
    EXPECT_EQ(resolveSoundPath(resources, "bundled:" + id), resources / "adhan" / (id + ".mp3"));
    if (item.contains("short")) {
      EXPECT_EQ(resolveSoundPath(resources, "bundled:" + id + "-short"),
                resources / "adhan" / (id + "-short.mp3"));
    }
  }
}

} // namespace
} // namespace noorvia
