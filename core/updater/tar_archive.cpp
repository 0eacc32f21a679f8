/*
 * Unpacks a gzip-compressed tar archive as a stream, one 512-byte header at a time, creating
 * files, folders and symbolic links below the destination. Extension headers do not create
 * anything; they leave a long name or link target that the next ordinary entry uses up. Each
 * ordinary entry has its name split and checked and its parent folders made before its type is
 * acted on. The stream cannot go back, so every step must consume exactly the blocks that belong
 * to its entry, padding included, or the next header is read from the wrong place. The first
 * problem ends the unpacking and leaves what was already written.
 */
#include "updater/tar_archive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "common/new_file.h"
#include "common/text_split.h"
#include "updater/gzip_stream.h"

namespace noorvia::updater {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t BLOCK = 512;
// More than any release could hold; stops a compression bomb from filling the disk.
constexpr std::uint64_t MAX_UNPACKED = 4ull << 30;

std::unexpected<std::string> refuse(const std::string& name, std::string_view why) {
  return std::unexpected("update package: \"" + name + "\" " + std::string(why));
}

// Turns the stream's short reads into errors, so the code below never has to deal with a partly
// filled block. It owns the stream, and its messages carry the package prefix.
class GzipReader {
public:
  static std::expected<GzipReader, std::string> open(const fs::path& file) {
    auto stream = GzipStream::open(file);
    if (!stream)
      return std::unexpected("update package: " + stream.error());
    return GzipReader(std::move(*stream));
  }

  // Exactly `size` bytes, or an error (a short read is a truncated archive).
  std::expected<void, std::string> read(void* into, std::size_t size) {
    auto got = stream_.read(into, size);
    if (!got)
      return std::unexpected("update package: " + got.error());
    if (*got != size)
      return std::unexpected(std::string("update package: the archive is cut short"));
    return {};
  }

private:
  explicit GzipReader(GzipStream stream) : stream_(std::move(stream)) {}
  GzipStream stream_;
};

// What is at `path` itself (a link is not followed); not_found when nothing is.
fs::file_type entryType(const fs::path& path) {
  // The error_code overload does not throw. A lookup that fails for another reason may answer
  // `none`, which callers treat like a missing entry: they try to create it, and the creation
  // reports the failure.
  std::error_code error;
  return fs::symlink_status(path, error).type();
}

// A tar text field that fills its whole width has no terminating NUL, so the length is capped at
// `width`.
std::string field(const std::array<char, BLOCK>& block, std::size_t at, std::size_t width) {
  const char* start = block.data() + at;
  return std::string(start, strnlen(start, width));
}

// Reads a numeric header field. Leading spaces are skipped and octal digits are read up to the
// first other character, usually a NUL or space: "00000001750" gives 1000. A field without any
// digit gives nullopt, which is distinct from zero.
std::optional<std::uint64_t> number(const std::array<char, BLOCK>& block, std::size_t at,
                                    std::size_t width) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data() + at);
  std::uint64_t value = 0;
  if (bytes[0] & 0x80) { // base-256, for sizes past the octal field
    for (std::size_t i = 1; i < width; ++i)
      value = (value << 8) | bytes[i];
    return value;
  }
  std::size_t i = 0;
  while (i < width && bytes[i] == ' ')
    ++i;
  bool any = false;
  for (; i < width && bytes[i] >= '0' && bytes[i] <= '7'; ++i, any = true)
    value = value * 8 + (bytes[i] - '0');
  if (!any)
    return std::nullopt;
  return value;
}

// The sum runs over the header's 512 unsigned bytes, with the checksum field itself (bytes 148 to
// 155) counted as eight spaces, since its value was not known when the sum was made.
bool checksumMatches(const std::array<char, BLOCK>& block) {
  auto stored = number(block, 148, 8);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < BLOCK; ++i)
    sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(block[i]);
  return stored && *stored == sum;
}

std::expected<std::string, std::string> readPayload(GzipReader& in, std::uint64_t size) {
  // The limit of 1 MiB is tested before allocating, because the size comes straight from the
  // archive.
  if (size > (1u << 20))
    return std::unexpected(std::string("update package: an extended header is too large"));
  // Whole blocks are read and the padding is then cut off: a payload of 700 bytes takes 1024 from
  // the stream.
  std::string data((size + BLOCK - 1) / BLOCK * BLOCK, '\0');
  if (auto ok = in.read(data.data(), data.size()); !ok)
    return std::unexpected(ok.error());
  data.resize(size);
  return data;
}

// The "path" and "linkpath" records of a pax extended header.
void readPax(const std::string& records, std::optional<std::string>& path,
             std::optional<std::string>& linkPath) {
  // Each record is "LENGTH key=value\n", and the length counts the entire record, its own digits
  // and the newline included. In "12 path=a/b\n" the space is at 2, so 12 - 2 - 2 = 8 characters
  // from position 3 give "path=a/b". A later record with the same key replaces the earlier one.
  std::size_t pos = 0;
  while (pos < records.size()) {
    const std::size_t space = records.find(' ', pos);
    if (space == std::string::npos)
      return;
    const std::size_t length = std::strtoull(records.c_str() + pos, nullptr, 10);
    // A length of zero, which is also what strtoull answers for text without digits, would leave
    // `pos` where it is and loop forever.
    if (length == 0 || pos + length > records.size())
      return;
    const std::string record = records.substr(space + 1, pos + length - space - 2);
    if (record.starts_with("path="))
      path = record.substr(5);
    else if (record.starts_with("linkpath="))
      linkPath = record.substr(9);
    pos += length;
  }
}

// The entry's name as plain components, or an error when it could leave the destination.
std::expected<std::vector<std::string>, std::string> components(const std::string& name) {
  // A pax name can carry an embedded NUL, at which the system's file calls would stop, so the name
  // checked and the name created would differ.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
    return refuse(name, "has an absolute or empty name");
  std::vector<std::string> parts;
  for (std::string_view part : splitAt(name, '/')) {
    if (part == "..")
      return refuse(name, "climbs out of its folder");
    // Empty and "." parts are dropped, so "app/./bin" becomes {app, bin}, and the top folder
    // comparison sees the real first component.
    if (!part.empty() && part != ".")
      parts.emplace_back(part);
  }
  if (parts.empty())
    return refuse(name, "has an empty name");
  return parts;
}

// A link's target must resolve, from the link's own folder, to a place inside the top folder.
bool linkStaysInside(const std::vector<std::string>& link, const std::string& target) {
  if (target.empty() || target.front() == '/')
    return false;
  // The walk starts in the link's own folder, which is its path without the last part. For the
  // link app/lib/a, the target "../bin/x" goes from {app, lib} to {app} and on to {app, bin, x}.
  // With "../../x" the second ".." finds only {app} left and is refused.
  std::vector<std::string> resolved(link.begin(), link.end() - 1);
  for (std::string_view part : splitAt(target, '/')) {
    if (part == "..") {
      if (resolved.size() <= 1) // would leave the top folder
        return false;
      resolved.pop_back();
    } else if (!part.empty() && part != ".") {
      resolved.emplace_back(part);
    }
  }
  return true;
}

// Every folder on the way to the entry is a real folder made by this unpacking, never a link.
std::expected<void, std::string>
makeParents(const fs::path& root, const std::vector<std::string>& parts, const std::string& name) {
  fs::path at = root;
  // Stops before the last part, which is the entry itself. Folders that the archive never lists
  // are created here, so an entry may come before its parent or without one.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    at /= parts[i];
    // The type is that of the path itself, so a link to a folder counts as a link and is refused.
    // This keeps later entries from being written through a link unpacked earlier.
    const fs::file_type type = entryType(at);
    if (type != fs::file_type::not_found && type != fs::file_type::none) {
      if (type != fs::file_type::directory)
        return refuse(name, "lies below something that is not a folder");
    } else if (auto failure = createNewFolder(at)) {
      return refuse(name, "cannot be made: " + failure.message());
    }
  }
  return {};
}

std::expected<void, std::string> writeFile(GzipReader& in, const fs::path& path, std::uint64_t size,
                                           fs::perms mode, const std::string& name) {
  FilePtr out(createNewFile(path, mode));
  // errno has to be read before any other call can change it; EEXIST means that something already
  // has this path.
  if (!out)
    return refuse(name, errno == EEXIST
                            ? "appears twice"
                            : std::string("cannot be written: ") + std::strerror(errno));
  std::vector<char> buffer(64 * BLOCK);
  // `left` counts padded bytes to take from the stream and `data` the real bytes still to write. A
  // file of 33000 bytes pads to 33280: the first piece is 32768 and written whole, the second is
  // 512, of which 232 are written. An empty file skips the loop but still exists.
  std::uint64_t left = (size + BLOCK - 1) / BLOCK * BLOCK, data = size;
  while (left > 0) {
    const std::size_t piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
    if (auto ok = in.read(buffer.data(), piece); !ok)
      return std::unexpected(ok.error());
    const std::size_t useful = static_cast<std::size_t>(std::min<std::uint64_t>(piece, data));
    if (std::fwrite(buffer.data(), 1, useful, out.get()) != useful)
      return refuse(name, std::string("cannot be written: ") + std::strerror(errno));
    left -= piece;
    data -= useful;
  }
  // Closing flushes the last buffered bytes, so a full disk may show up only here. The pointer is
  // released first so that its deleter does not close the file a second time.
  if (std::fclose(out.release()) != 0)
    return refuse(name, std::string("cannot be written: ") + std::strerror(errno));
  return {};
}

} // namespace

std::expected<fs::path, std::string> extractTarGz(const fs::path& archive,
                                                  const fs::path& destination) {
  auto opened = GzipReader::open(archive);
  if (!opened)
    return std::unexpected(opened.error());
  GzipReader& in = *opened;
  // `top` is set once and lasts for the whole archive; the other four hold overrides waiting for
  // the next ordinary entry.
  std::optional<std::string> top, longName, longLink, paxPath, paxLink;
  std::uint64_t unpacked = 0;
  bool anyEntry = false;

  std::array<char, BLOCK> block{};
  while (true) {
    // An archive that stops without a zero block fails here as cut short, so a truncated package
    // is not taken for a complete one.
    if (auto ok = in.read(block.data(), BLOCK); !ok)
      return std::unexpected(ok.error());
    // The first zero block ends the reading; whatever follows it is not looked at.
    if (std::all_of(block.begin(), block.end(), [](char c) { return c == 0; }))
      break; // end of archive
    if (!checksumMatches(block))
      return std::unexpected(std::string("update package: a damaged tar header"));
    const auto size = number(block, 124, 12);
    if (!size)
      return std::unexpected(std::string("update package: a tar header without a size"));
    const char type = block[156];

    // Headers that describe the next entry.
    if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
      // The payload is read for all four types, even "g", whose content is ignored, because the
      // stream has to move past it.
      auto payload = readPayload(in, *size);
      if (!payload)
        return std::unexpected(payload.error());
      // Going through c_str() cuts the name at its terminating NUL, which the payload size
      // includes.
      if (type == 'L')
        longName = std::string(payload->c_str());
      else if (type == 'K')
        longLink = std::string(payload->c_str());
      else if (type == 'x')
        readPax(*payload, paxPath, paxLink);
      continue;
    }

    // A pax path wins over a GNU long name, and that over the header's own fields. In a ustar
    // header the prefix at 345 is put in front: "app/lib" and "x.so" give "app/lib/x.so".
    std::string name = paxPath ? *paxPath
                       : longName
                           ? *longName
                           : (std::string(block.data() + 257, 5) == "ustar" && block[345] != 0
                                  ? field(block, 345, 155) + "/" + field(block, 0, 100)
                                  : field(block, 0, 100));
    std::string linkTarget = paxLink ? *paxLink : longLink ? *longLink : field(block, 157, 100);
    // Cleared once used; otherwise the next entry would take over this one's name or target.
    longName.reset();
    longLink.reset();
    paxPath.reset();
    paxLink.reset();

    auto parts = components(name);
    if (!parts)
      return std::unexpected(parts.error());
    // The first entry fixes the top folder's name, and every later entry must start with it.
    if (!top)
      top = (*parts)[0];
    else if ((*parts)[0] != *top)
      return refuse(name, "is outside the package's single top folder");
    const bool isTopFolder = parts->size() == 1;
    if (isTopFolder && type != '5')
      return refuse(name, "should be the package's top folder");
    const fs::path path = destination / fs::path(name).lexically_normal();
    if (auto ok = makeParents(destination, *parts, name); !ok)
      return std::unexpected(ok.error());
    // Nothing below reads data for folders and links, so a nonzero size would leave blocks that
    // get parsed as headers.
    if ((type == '5' || type == '2') && *size != 0)
      return refuse(name, "carries data it should not");
    anyEntry = true;

    switch (type) {
    case '0':
    case '\0':
    case '7': {
      // Adds the size stated in the header before the file is created, so going over the limit is
      // noticed without writing this entry.
      unpacked += *size;
      if (unpacked > MAX_UNPACKED)
        return std::unexpected(std::string("update package: unpacks to more than allowed"));
      // The mask drops setuid, setgid, sticky and write access for others, and the owner can
      // always read and write: 0777 becomes 0755 and 0444 becomes 0644. An unreadable mode field
      // counts as 0644.
      const auto mode =
          static_cast<fs::perms>((number(block, 100, 8).value_or(0644) & 0755) | 0600);
      if (auto ok = writeFile(in, path, *size, mode, name); !ok)
        return std::unexpected(ok.error());
      break;
    }
    case '5': {
      // A folder that already exists is accepted, since makeParents may have made it for an
      // earlier entry. Anything else at the path is an error.
      const fs::file_type found = entryType(path);
      if (found != fs::file_type::not_found && found != fs::file_type::none
              ? found != fs::file_type::directory
              : static_cast<bool>(createNewFolder(path)))
        return refuse(name, "cannot be made a folder");
      break;
    }
    case '2':
      if (!linkStaysInside(*parts, linkTarget))
        return refuse(name, "links to \"" + linkTarget + "\", outside the package");
      // The target is stored as written in the archive and need not exist yet, as its entry may
      // come later.
      if (std::error_code failure; fs::create_symlink(linkTarget, path, failure), failure)
        return refuse(name, failure == std::errc::file_exists
                                ? "appears twice"
                                : "cannot be made: " + failure.message());
      break;
    case '1':
      return refuse(name, "is a hard link");
    case '3':
    case '4':
    case '6':
      return refuse(name, "is a device file or a pipe");
    default:
      return refuse(name, "has an unknown entry type");
    }
  }
  // Also catches an archive that holds nothing but extension headers.
  if (!anyEntry || !top)
    return std::unexpected(std::string("update package: the archive is empty"));
  return destination / *top;
}

} // namespace noorvia::updater
