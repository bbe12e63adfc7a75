// Must fail the freestanding check: it uses the C++ standard library.
#include <vector>

int Count() { return static_cast<int>(std::vector<int>(3).size()); }
