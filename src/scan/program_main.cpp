/*
 * Ends the program through EndProgram with 0, doing nothing before that.
 */
#include "scan/program_main.h"

#include "support/exit_chain.h"

void ProgramMain() { EndProgram(0); }
