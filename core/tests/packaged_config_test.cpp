/*
 * Checks the values built into the program and the folders derived from them: the update key and
 * endpoint, the certificates the web view may accept, the XDG paths and the version. The key is
 * unpacked with a small Base64 decoder kept here, so its layout is checked without the updater's
 * own parser. Some results depend on how the build was configured, and the version test reads the
 * interface's package file and the store metadata from disk. The folder test changes the process
 * environment and puts it back at the end.
 */
#include "packaged_config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/paths.h"

namespace noorvia {
namespace {

// Standard alphabet with padding; an empty result for anything else.
std::string fromBase64(std::string_view text) {
  static constexpr std::string_view ALPHABET =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (text.size() % 4 != 0)
    return {};
  std::string out;
  // `count` is the number of bits in `bits` not yet written out. It never exceeds 12, so older
  // bits shifted off the top of `bits` are ones already used.
  unsigned bits = 0, count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=') {
      // Padding may stand only in the last two places: in "TQ==" the first '=' is at 2 and passes,
      // in "T===" it is at 1 and the text is refused.
      if (i + 2 < text.size())
        return {};
      continue;
    }
    const auto value = ALPHABET.find(text[i]);
    if (value == std::string_view::npos)
      return {};
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    // A byte is due once eight bits are waiting. "TQ==" brings 12 bits: one byte goes out and the
    // four left over are dropped.
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

TEST(PackagedConfig, UpdatePublicKeyIsABase64MinisignKeyFile) {
  const std::string_view key = config::updatePublicKey();
  // 152 characters are 38 groups of four, at most 114 bytes; one '=' of padding makes that 113.
  ASSERT_EQ(key.size(), 152u);
  const std::string file = fromBase64(key);
  // "untrusted comment: minisign public key <16 hex digits>\n<56 Base64 characters>\n"
  ASSERT_EQ(file.size(), 113u);
  // 39 characters of fixed text and 16 hex digits put the newline at 55, so the second line starts
  // at 56.
  ASSERT_EQ(file.find('\n'), 55u);
  EXPECT_TRUE(file.starts_with("untrusted comment: minisign public key "));
  EXPECT_EQ(file.back(), '\n');
  // 56 characters without padding give 42 bytes: a 2-byte algorithm mark, an 8-byte key id and a
  // 32-byte Ed25519 key.
  const std::string keyBytes = fromBase64(std::string_view(file).substr(56, 56));
  ASSERT_EQ(keyBytes.size(), 42u);
  EXPECT_EQ(keyBytes.substr(0, 2), "Ed");
}

TEST(PackagedConfig, UpdateEndpointIsHttpsLatestJson) {
  const std::string_view endpoint = config::updateEndpoint();
  EXPECT_TRUE(endpoint.starts_with("https://"));
  EXPECT_TRUE(endpoint.ends_with("/latest.json"));
  EXPECT_EQ(endpoint.find('{'), std::string_view::npos);
}

TEST(PackagedConfig, TheWebViewAcceptsAnExtraCertificateOnlyForTheRecitationServersHost) {
  // An empty `host` means that no certificate may be allowed for that server and file.
  struct Case {
    std::string_view server, file, host;
  };
  // The port and the trailing slash must not end up in the host. The last three cases each lack
  // one requirement: a certificate file, https, or a host name.
  for (const Case& c : {
           Case{"https://127.0.0.1:47614", "/t/server.crt", "127.0.0.1"},
           Case{"https://localhost/", "/t/server.crt", "localhost"},
           Case{"https://everyayah.com", "", ""}, // a build without a test CA
           Case{"http://127.0.0.1:8080", "/t/server.crt", ""},
           Case{"https://:443", "/t/server.crt", ""},
       }) {
    const auto allowed = config::allowedCertificates(c.server, c.file);
    if (c.host.empty()) {
      EXPECT_TRUE(allowed.empty()) << c.server;
      continue;
    }
    ASSERT_EQ(allowed.size(), 1u) << c.server;
    EXPECT_EQ(allowed[0].host, c.host);
    EXPECT_EQ(allowed[0].certificateFile, c.file);
  }
  // this build: a test CA goes with the server certificate beside it, no CA with nothing
  const auto built = config::appConfig("/d", "/c").allowedCertificates;
  if (config::recitationServerCa().empty())
    EXPECT_TRUE(built.empty());
  else {
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].certificateFile,
              std::filesystem::path(config::recitationServerCa()).parent_path() / "server.crt");
  }
}

TEST(PackagedConfig, UserFoldersFollowXdgVariablesOrHome) {
  const char* savedData = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  const char* savedCache = std::getenv("XDG_CACHE_HOME");
  // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
  // saved pointers serve only to tell whether a variable was set.
  const std::string cache = savedCache ? savedCache : "";
  const std::string data = savedData ? savedData : "", home = savedHome ? savedHome : "";

  setenv("HOME", "/home/user-a", 1);
  setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(host::appDataDir(config::BUNDLE_ID).value(), "/xdg/data/com.zarqelvo.noorvia");
  setenv("XDG_DATA_HOME", "relative/data", 1); // relative values are ignored
  EXPECT_EQ(host::appDataDir(config::BUNDLE_ID).value(),
            "/home/user-a/.local/share/com.zarqelvo.noorvia");
  unsetenv("XDG_DATA_HOME");
  // A second home folder shows that HOME is read on each call and not remembered from the first.
  setenv("HOME", "/home/user-b", 1);
  EXPECT_EQ(host::appDataDir(config::BUNDLE_ID).value(),
            "/home/user-b/.local/share/com.zarqelvo.noorvia");

  setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
  EXPECT_EQ(host::cacheDir(config::BUNDLE_ID).value(), "/xdg/cache/com.zarqelvo.noorvia");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(host::cacheDir(config::BUNDLE_ID).value(), "/home/user-b/.cache/com.zarqelvo.noorvia");

  // A variable that was unset is removed again, not left behind as an empty string. The checks
  // above are EXPECTs, so a mismatch still gets here.
  savedData ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
  savedCache ? setenv("XDG_CACHE_HOME", cache.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
}

TEST(PackagedConfig, TheInterfaceAndTheStoreMetadataCarryTheBuildVersion) {
  std::ifstream package(NOORVIA_UI_PACKAGE);
  EXPECT_EQ(Json::parse(package).at("version"), std::string(config::VERSION));
  std::stringstream metainfo;
  metainfo << std::ifstream(NOORVIA_METAINFO).rdbuf();
  // The newest release comes first.
  const std::string text = metainfo.str();
  const auto release = text.find("<release version=\"");
  ASSERT_NE(release, std::string::npos);
  // 18 is the length of the searched text. Taking the closing quote as well keeps 1.2.3 from
  // matching a release 1.2.30.
  EXPECT_EQ(text.substr(release + 18, config::VERSION.size() + 1),
            std::string(config::VERSION) + "\"");
}

} // namespace
} // namespace noorvia
