#pragma once
// A minisign key pair made by the minisign CLI for this run only (no secret key is committed).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "scratch_dir.h"

namespace noorvia::testing {

inline std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SigningKey {
public:
  SigningKey() {
    run("minisign -G -W -p " + publicFile().string() + " -s " + secretFile().string() +
        " >/dev/null");
  }

  // The public-key file's text.
  std::string publicKey() const { return readText(publicFile()); }

  // The .minisig text for `file`: prehashed unless `legacy`.
  std::string sign(const std::filesystem::path& file, bool legacy = false,
                   const std::string& comment = "noorvia test") const {
    const auto signature = dir_.path() / "last.minisig";
    run("minisign -S " + std::string(legacy ? "-l " : "") + "-s " + secretFile().string() +
        " -m '" + file.string() + "' -x " + signature.string() + " -t '" + comment +
        "' >/dev/null");
    return readText(signature);
  }

private:
  static void run(const std::string& command) {
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("failed: " + command);
  }
  std::filesystem::path publicFile() const { return dir_.path() / "key.pub"; }
  std::filesystem::path secretFile() const { return dir_.path() / "key.sec"; }

  ScratchDir dir_;
};

// Base64 of `text`, the form manifests and packaged settings carry.
inline std::string base64(const std::string& text) {
  static constexpr char table[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size())
      n |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size())
      n |= static_cast<unsigned char>(text[i + 2]);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < text.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < text.size() ? table[n & 63] : '=';
  }
  return out;
}

} // namespace noorvia::testing
