// Local mode: the program writes its own door-information file for a sysop
// at the console (QJ=ZAP and "/L").
#pragma once

bool LocalModeRequested();
void WriteLocalDoorFile();
