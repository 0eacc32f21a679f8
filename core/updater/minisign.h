#pragma once
// Verification of minisign signatures (Ed25519) with libsodium. Both signature algorithms are
// read, and only "ED", which signs the BLAKE2b-512 hash of the file, is verified: the legacy
// "Ed" signs the file itself, so checking it would hold the whole package in memory. The
// trusted comment is covered by a second, global signature.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace noorvia::updater {

using KeyId = std::array<std::uint8_t, 8>;

struct PublicKey {
  KeyId keyId{};
  std::array<std::uint8_t, 32> key{};
};

struct Signature {
  bool prehashed = false; // "ED"
  KeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment; // the text after "trusted comment: "
  std::array<std::uint8_t, 64> globalSignature{};
};

// Each reader takes the file's text (as minisign writes it) or Base64 of that text, the form
// packaged settings and manifests carry.
std::expected<PublicKey, std::string> parsePublicKey(std::string_view text);
std::expected<Signature, std::string> parseSignature(std::string_view text);

inline constexpr std::string_view LEGACY_SIGNATURE_REFUSED =
    "the package is signed with minisign's legacy algorithm, which is not accepted: sign it "
    "with the default (prehashed) algorithm of minisign 0.8 or later";

// Succeeds only when the signature is prehashed, the key ids match, the file's signature
// verifies and the trusted comment's signature verifies. The file is read in pieces: a package
// is never held in memory whole.
std::expected<void, std::string> verifyFile(const PublicKey& key, const Signature& signature,
                                            const std::filesystem::path& file);

} // namespace noorvia::updater
