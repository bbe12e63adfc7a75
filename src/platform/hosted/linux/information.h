// The two questions a Linux user may ask the door itself, "--help" and
// "--version", answered before the program reads its command line.
#pragma once

namespace hosted {

// When the only argument is "--help" or "--version", prints the answer to
// standard output and ends the process with exit code 0; any other command
// line returns untouched.
void AnswerInformationRequest(int argc, char** argv);

}  // namespace hosted
