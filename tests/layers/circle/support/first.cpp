#include "support/first.h"
#include "support/second.h"
