// "/?" and "/VERSION" as the whole command line: the sysop asks the door at
// the prompt what it is. A host never passes either alone.
#pragma once

// Shows the usage screen or the version line on standard output and ends
// the program with exit code 0 when the command tail is "/?" or "/VERSION"
// (any case, spaces around); returns at once for every other command line.
void AnswerInformationRequest();
