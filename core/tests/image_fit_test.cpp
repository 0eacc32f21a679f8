/*
 * Checks how a JPEG is scaled down to cover a box and how the box is read from a URI's query.
 * Synthetic gradients go through the fitting code and are decoded again, so both the size and the
 * pixels of the result can be compared. Where no smaller picture can be made, or the query holds
 * no usable size, the expected answer is an empty optional.
 */
#include "host/image_fit.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace noorvia {
namespace {

using host::FitSize;

// A photograph-like JPEG: a gradient, so that scaling shows in the pixels too.
std::vector<std::uint8_t> jpegOf(int width, int height) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // Rows may be padded, so a row starts at y * stride, which can be more than y * width * 3.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      guchar* p =
          pixels + static_cast<std::ptrdiff_t>(y) * stride + static_cast<std::ptrdiff_t>(x) * 3;
      // Red grows from left to right: at width 1500 the last column has 255 * 1499 / 1500 = 254.
      // The decoded right edge is judged by this.
      p[0] = static_cast<guchar>(255 * x / width);
      p[1] = static_cast<guchar>(255 * y / height);
      p[2] = 128;
    }
  gchar* buffer = nullptr;
  gsize length = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &length, "jpeg", nullptr, nullptr));
  // Copied before g_free, since the buffer belongs to this function once the save has filled it.
  std::vector<std::uint8_t> out(buffer, buffer + length);
  g_free(buffer);
  g_object_unref(pixbuf);
  return out;
}

struct Decoded {
  int width;
  int height;
  int red; // at the middle of the right edge
};

// Expects a complete image: closing the loader ends the data, and the size and pixels are read
// after that.
Decoded decode(const std::vector<std::uint8_t>& jpeg) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
  EXPECT_TRUE(gdk_pixbuf_loader_write(loader, jpeg.data(), jpeg.size(), nullptr));
  EXPECT_TRUE(gdk_pixbuf_loader_close(loader, nullptr));
  // The loader owns this pixbuf and no reference is taken, so everything needed is copied out
  // before the loader is released.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const guchar* edge = gdk_pixbuf_get_pixels(pixbuf) +
                       static_cast<std::ptrdiff_t>(height / 2) * gdk_pixbuf_get_rowstride(pixbuf) +
                       static_cast<std::ptrdiff_t>(width - 1) * gdk_pixbuf_get_n_channels(pixbuf);
  Decoded decoded{width, height, edge[0]};
  g_object_unref(loader);
  return decoded;
}

TEST(ImageFit, ScalesDownToJustCoverTheBoxKeepingTheAspect) {
  const auto photo = jpegOf(1500, 2000);
  struct Case {
    FitSize box;
    int width;
    int height;
  };
  // The larger of the two ratios is the scale. For 460x780 they are 460/1500 = 0.307 and 780/2000
  // = 0.39, giving 585x780. For 920x600 the width's 0.613 wins, and 2000 * 0.613 rounds to 1227.
  for (const Case& c : {
           Case{{460, 780}, 585, 780},  // a tall window: the height decides
           Case{{920, 600}, 920, 1227}, // a wide one: the width decides
           Case{{750, 1000}, 750, 1000},
       }) {
    SCOPED_TRACE(testing::Message() << c.box.width << "x" << c.box.height);
    const auto fitted = host::fitJpeg(photo, c.box);
    ASSERT_TRUE(fitted.has_value());
    const Decoded d = decode(*fitted);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    // A crop of the left 585 columns would end at a red of about 99. The margin below 254 leaves
    // room for JPEG loss and smoothing.
    EXPECT_GT(d.red, 230); // the whole picture, scaled, not a crop of its left part
  }
}

TEST(ImageFit, LeavesSmallImagesAndWhatIsNoJpegToTheOriginal) {
  // The same size needs no scaling, and 1600x100 would need a factor of 4, which is enlarging.
  const auto photo = jpegOf(400, 300);
  EXPECT_FALSE(host::fitJpeg(photo, {400, 300}).has_value());
  EXPECT_FALSE(host::fitJpeg(photo, {1600, 100}).has_value()); // covering needs the full width
  const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
  EXPECT_FALSE(host::fitJpeg(text, {10, 10}).has_value());
}

TEST(ImageFit, ReadsTheSizeFromTheQuery) {
  struct Case {
    std::string_view uri;
    std::optional<std::pair<int, int>> size;
  };
  for (const Case& c : {
           Case{"app://main/assets/own-01.jpg?fit=920x1560", {{920, 1560}}},
           Case{"app://main/assets/own-01.jpg?v=2&fit=1x1#top", {{1, 1}}},
           Case{"app://main/assets/own-01.jpg", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=920", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=0x780", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=-5x780", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=460x780px", std::nullopt},
           Case{"app://main/assets/own-01.jpg?fit=99999x780", std::nullopt},
           Case{"app://main/assets/own-01.jpg?unfit=460x780", std::nullopt},
       }) {
    SCOPED_TRACE(c.uri);
    const auto fit = host::fitFromUri(c.uri);
    // An assertion, because the lines below dereference the expected size too.
    ASSERT_EQ(fit.has_value(), c.size.has_value());
    if (fit) {
      EXPECT_EQ(fit->width, c.size->first);
      EXPECT_EQ(fit->height, c.size->second);
    }
  }
}

} // namespace
} // namespace noorvia
