#include "common/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace noorvia {
namespace {

bool processMapsLibcurl() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("/libcurl") != std::string::npos;
}

// A loopback port nothing listens on: bound, never listened on, closed at the end.
class RefusingPort {
public:
  RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(socket_); }
  int port() const { return port_; }

private:
  int socket_;
  int port_ = 0;
};

// The process starts without libcurl and the TLS libraries under it; the first client loads
// them and is a working client. (This file's only test: no earlier client in the process.)
TEST(HttpClient, LibcurlIsLoadedByTheFirstClientAndNotBefore) {
  ASSERT_FALSE(processMapsLibcurl()) << "libcurl is linked into the program again";
  const std::atomic<bool> quitting = false;
  auto client = makeHttpClient({.limit = std::chrono::seconds(5), .caFile = ""}, quitting);
  ASSERT_TRUE(client) << client.error();
  EXPECT_TRUE(processMapsLibcurl());

  const RefusingPort port;
  ASSERT_NE(port.port(), 0);
  auto done = performRequest(client->get(), "http://127.0.0.1:" + std::to_string(port.port()));
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().code, CURLE_COULDNT_CONNECT);
  EXPECT_FALSE(done.error().message.empty());
}

} // namespace
} // namespace noorvia
