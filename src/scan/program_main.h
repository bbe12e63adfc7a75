// The program: the start-up steps in their order, then the scan run.
#pragma once

[[noreturn]] void ProgramMain();
