// The scan run from beginning to end, and its normal end.
#pragma once

// The program's run after the start-up steps; never returns.
[[noreturn]] void RunScan();
// The top four local rows back, the port closed with the line left up,
// exit code 0.
[[noreturn]] void EndRun();
