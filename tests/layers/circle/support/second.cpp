#include "first.h"
#include "support/second.h"
