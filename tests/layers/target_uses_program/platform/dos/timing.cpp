#include "platform/timing.h"
#include "support/format.h"
