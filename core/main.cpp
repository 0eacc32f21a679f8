#include <cstdio>
#include <cstdlib>

#include "startup.h"

int main(int argc, char** argv) {
  const int status = noorvia::runNoorvia(argc, argv);
  // The worker threads are never joined: end without running static destructors under them.
  std::fflush(nullptr);
  std::_Exit(status);
}
