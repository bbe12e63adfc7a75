// The local console: the DOS character device "CON" and the program's
// standard output. Both show characters as the BIOS teletype does.
#pragma once

// The "CON" device, opened for writing; each character goes to DOS at once.
void ConsoleOpen();
void ConsoleWrite(char c);
void ConsoleClose();

// The program's standard output (DOS handle 1).
void StandardOutputWrite(char c);
