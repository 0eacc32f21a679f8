/*
 * Names the calling thread, cut first because pthread_setname_np rejects overlong names.
 */
#include "common/thread_name.h"

#include <pthread.h>

namespace noorvia {

void nameThisThread(const std::string& name) {
  pthread_setname_np(pthread_self(), name.substr(0, THREAD_NAME_LENGTH).c_str());
}

} // namespace noorvia
