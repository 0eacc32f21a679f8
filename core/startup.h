#pragma once
// The program's start-up: builds the application, runs it and returns its exit status.

namespace noorvia {

int runNoorvia(int argc, char** argv);

} // namespace noorvia
