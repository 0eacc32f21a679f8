/*
 * Reads minisign public keys and signatures into fixed-size structs and checks a file on disk
 * against them with libsodium. Both parsers turn their input into lines first, undoing an outer
 * Base64 layer where there is one, then decode the payload line and cut it at fixed offsets. The
 * check takes the parsed structs, hashes the file piece by piece and verifies two signatures with
 * the same key. Failures come back as message strings, except a failed libsodium start, which
 * aborts the process.
 */
#include "updater/minisign.h"

#include "common/text_split.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <ranges>
#include <vector>

namespace noorvia::updater {
namespace {

constexpr std::string_view UNTRUSTED = "untrusted comment:";
constexpr std::string_view TRUSTED = "trusted comment: ";

// sodium_init returns 1 when the library is already set up, so only a negative result counts as
// failure. The once flag lets several threads reach this together.
void initSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0)
      std::abort(); // no safe way to verify anything
  });
}

// Runs before the text is split, so a final line break is gone by the time the parsers count
// lines. Tabs are not stripped.
std::string trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == '\n' || s.front() == '\r' || s.front() == ' '))
    s.remove_prefix(1);
  return std::string(s);
}

std::expected<std::vector<std::uint8_t>, std::string> fromBase64(std::string_view text) {
  if (text.empty()) // nothing to decode, and no buffer to hand the decoder
    return std::unexpected(std::string("not Base64"));
  // Base64 turns 4 characters into at most 3 bytes, so a buffer as long as the text is big enough;
  // it is cut to the real length afterwards.
  std::vector<std::uint8_t> bytes(text.size());
  std::size_t length = 0;
  const char* end = nullptr;
  // Because an end pointer is passed, libsodium stops at the first foreign character without
  // reporting an error. The comparison with the end of the text is what rejects trailing junk. No
  // characters are ignored, so a space or line break inside the text fails too.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::unexpected(std::string("not Base64"));
  bytes.resize(length);
  return bytes;
}

// The file's lines, after decoding the Base64 wrapping when the text is not the file itself.
std::expected<std::vector<std::string>, std::string> fileLines(std::string_view text,
                                                               std::string_view what) {
  std::string plain = trim(text);
  // The prefix decides the form: a Base64 wrapping cannot start with it, since it contains a space
  // and a colon. Only one layer of wrapping is undone.
  if (!plain.starts_with(UNTRUSTED)) {
    auto decoded = fromBase64(plain);
    if (!decoded)
      return std::unexpected(std::string(what) + ": neither a minisign file nor Base64 of one");
    plain = trim(std::string(decoded->begin(), decoded->end()));
    if (!plain.starts_with(UNTRUSTED))
      return std::unexpected(std::string(what) + ": no \"untrusted comment:\" line");
  }
  std::vector<std::string> lines;
  for (std::string_view line : splitAt(plain, '\n')) {
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

// Does no bounds check: the caller must have made sure that `in` holds at least offset + N bytes.
// The parsers do so by testing the exact decoded size first.
template <std::size_t N>
void copyBytes(std::array<std::uint8_t, N>& out, const std::vector<std::uint8_t>& in,
               std::size_t offset) {
  std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(offset), N, out.begin());
}

std::string keyIdHex(const KeyId& id) {
  // minisign prints the id as a little-endian 64-bit number.
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string text;
  // The bytes are walked from last to first, so an id stored as 01 23 45 67 89 AB CD EF prints as
  // EFCDAB8967452301.
  for (unsigned char byte : std::views::reverse(id)) {
    text += hex[byte >> 4];
    text += hex[byte & 15];
  }
  return text;
}

} // namespace

std::expected<PublicKey, std::string> parsePublicKey(std::string_view text) {
  auto lines = fileLines(text, "public key");
  if (!lines)
    return std::unexpected(lines.error());
  if (lines->size() != 2)
    return std::unexpected(std::string("public key: expected two lines"));
  auto bytes = fromBase64((*lines)[1]);
  // The 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, hence the offsets 2
  // and 10 below.
  if (!bytes || bytes->size() != 42)
    return std::unexpected(std::string("public key: the key line is not 42 bytes of Base64"));
  if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    return std::unexpected(std::string("public key: not an Ed25519 key"));
  PublicKey key;
  copyBytes(key.keyId, *bytes, 2);
  copyBytes(key.key, *bytes, 10);
  return key;
}

std::expected<Signature, std::string> parseSignature(std::string_view text) {
  auto lines = fileLines(text, "signature");
  if (!lines)
    return std::unexpected(lines.error());
  if (lines->size() != 4)
    return std::unexpected(std::string("signature: expected four lines"));
  auto bytes = fromBase64((*lines)[1]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!bytes || bytes->size() != 74)
    return std::unexpected(std::string("signature: the signature line is not 74 bytes of Base64"));
  Signature signature;
  // A legacy "Ed" signature still parses, with `prehashed` left false, so that callers can refuse
  // it with a message of its own.
  if ((*bytes)[0] == 'E' && (*bytes)[1] == 'D')
    signature.prehashed = true;
  else if (!((*bytes)[0] == 'E' && (*bytes)[1] == 'd'))
    return std::unexpected(std::string("signature: unknown algorithm"));
  copyBytes(signature.keyId, *bytes, 2);
  copyBytes(signature.signature, *bytes, 10);
  if (!(*lines)[2].starts_with(TRUSTED))
    return std::unexpected(std::string("signature: no trusted comment"));
  // Kept byte for byte, inner and trailing spaces included, because the global signature is
  // computed over this text.
  signature.trustedComment = (*lines)[2].substr(TRUSTED.size());
  auto global = fromBase64((*lines)[3]);
  if (!global || global->size() != 64)
    return std::unexpected(std::string("signature: the comment signature is not 64 bytes"));
  copyBytes(signature.globalSignature, *global, 0);
  return signature;
}

std::expected<void, std::string> verifyFile(const PublicKey& key, const Signature& signature,
                                            const std::filesystem::path& file) {
  initSodium();
  if (!signature.prehashed)
    return std::unexpected(std::string(LEGACY_SIGNATURE_REFUSED));
  // Comparing ids first gives a message that names both keys; a wrong key would otherwise show up
  // only as a failed signature.
  if (key.keyId != signature.keyId)
    return std::unexpected("signed with key " + keyIdHex(signature.keyId) + ", expected key " +
                           keyIdHex(key.keyId));
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return std::unexpected("cannot read " + file.string());

  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<char> buffer(1 << 16);
  // The last read usually comes up short and sets the fail state, so gcount decides whether a tail
  // remains. A file of 150000 bytes is hashed as 65536, 65536 and 18928.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(buffer.data()),
                              static_cast<unsigned long long>(in.gcount()));
  std::vector<std::uint8_t> message(crypto_generichash_BYTES_MAX);
  crypto_generichash_final(&state, message.data(), message.size());
  // The loop ends the same way on end of file and on a read error. Testing here reports a disk
  // error as such instead of as a bad signature.
  if (in.bad())
    return std::unexpected("cannot read " + file.string());
  if (crypto_sign_verify_detached(signature.signature.data(), message.data(), message.size(),
                                  key.key.data()) != 0)
    return std::unexpected(std::string("the package's signature does not verify"));

  // The global signature covers the 64 signature bytes followed by the trusted comment, which ties
  // the comment to this one signature. The order of the two parts matters.
  std::vector<std::uint8_t> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trustedComment.begin(), signature.trustedComment.end());
  if (crypto_sign_verify_detached(signature.globalSignature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    return std::unexpected(std::string("the trusted comment's signature does not verify"));
  return {};
}

} // namespace noorvia::updater
