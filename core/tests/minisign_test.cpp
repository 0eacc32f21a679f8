// Signatures made by the minisign CLI, checked by our reader and verifier.
#include "updater/minisign.h"

#include <gtest/gtest.h>

#include "signing_key.h"

namespace noorvia::updater {
namespace {

using testing::base64;

// Each test gets its own scratch folder and package, while the two keys are shared by the whole
// suite.
class Minisign : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    key = new testing::SigningKey();
    other = new testing::SigningKey();
  }
  static void TearDownTestSuite() {
    delete key;
    delete other;
  }

  // Runs the reader and verifier in order and returns the first error, so the exact message a test
  // expects also tells which step refused.
  std::expected<void, std::string> verify(const std::string& publicKey,
                                          const std::string& signature) {
    auto k = parsePublicKey(publicKey);
    if (!k)
      return std::unexpected(k.error());
    auto s = parseSignature(signature);
    if (!s)
      return std::unexpected(s.error());
    return verifyFile(*k, *s, file);
  }

  static testing::SigningKey* key;
  static testing::SigningKey* other;
  testing::ScratchDir dir;
  // Must stay below dir, because its initializer writes through it. The distinct ending lets a
  // test change only the last byte of 200003.
  std::filesystem::path file = dir.write("package.tar.gz", std::string(200000, 'p') + "end");
};
testing::SigningKey* Minisign::key = nullptr;
testing::SigningKey* Minisign::other = nullptr;

TEST_F(Minisign, APrehashedSignatureVerifiesInBothWrappings) {
  const std::string signature = key->sign(file);
  EXPECT_TRUE(parseSignature(signature)->prehashed);
  EXPECT_TRUE(verify(key->publicKey(), signature).has_value());
  // Here each whole text, comment lines included, is base64-encoded once more, and both parsers
  // have to unwrap it.
  auto wrapped = verify(base64(key->publicKey()), base64(signature));
  EXPECT_TRUE(wrapped.has_value()) << (wrapped ? "" : wrapped.error());
}

// Checking the legacy algorithm would need the whole package in memory.
TEST_F(Minisign, ALegacySignatureIsReadButRefusedWithoutReadingTheFile) {
  const std::string signature = key->sign(file, true);
  ASSERT_TRUE(parseSignature(signature).has_value());
  EXPECT_FALSE(parseSignature(signature)->prehashed);
  // With the package gone, an attempt to open it would give a different error from the refusal
  // expected below.
  std::filesystem::remove(file);
  auto result = verify(key->publicKey(), signature);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), LEGACY_SIGNATURE_REFUSED);
}

TEST_F(Minisign, TamperedFileIsRejected) {
  const std::string signature = key->sign(file);
  // Same path and same length; only the final byte changes, so a check that stopped short of the
  // end would miss it.
  dir.write("package.tar.gz", std::string(200000, 'p') + "enD");
  auto result = verify(key->publicKey(), signature);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "the package's signature does not verify");
}

TEST_F(Minisign, TamperedTrustedCommentIsRejected) {
  std::string signature = key->sign(file, false, "timestamp:1\tfile:package.tar.gz");
  // The 11 characters of "timestamp:1" are swapped for as many others. The package and its own
  // signature stay intact, so only the signature over the comment can fail.
  signature.replace(signature.find("timestamp:1"), 11, "timestamp:2");
  auto result = verify(key->publicKey(), signature);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "the trusted comment's signature does not verify");
}

TEST_F(Minisign, AnotherKeysSignatureIsRejected) {
  auto result = verify(key->publicKey(), other->sign(file));
  ASSERT_FALSE(result.has_value());
  EXPECT_NE(result.error().find("expected key"), std::string::npos) << result.error();

  // The same key id over another key's signature still fails on the signature itself.
  auto forged = parseSignature(other->sign(file)).value();
  // With the expected id copied in, the key id comparison passes and the cryptographic check has
  // to do the refusing.
  forged.keyId = parsePublicKey(key->publicKey())->keyId;
  EXPECT_FALSE(verifyFile(*parsePublicKey(key->publicKey()), forged, file).has_value());
}

TEST_F(Minisign, MalformedTextIsAnError) {
  const std::string good = key->sign(file);
  // For the last entry, the search starts at size() - 2 to step over the final newline. It finds
  // the end of the line before, so only the last line is replaced. "AAAA" decodes to 3 bytes,
  // where an Ed25519 signature needs 64.
  const std::string lines[] = {"",
                               "junk",
                               base64("junk"),
                               "untrusted comment: x\n",
                               good.substr(0, good.find("trusted comment:")),
                               good.substr(0, good.rfind('\n', good.size() - 2) + 1) + "AAAA\n"};
  for (const std::string& text : lines) {
    EXPECT_FALSE(parseSignature(text).has_value()) << text;
    EXPECT_FALSE(parsePublicKey(text).has_value()) << text;
  }
  EXPECT_FALSE(parsePublicKey(good).has_value()); // a signature is no key
}

} // namespace
} // namespace noorvia::updater
