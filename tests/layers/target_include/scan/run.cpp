#include "platform/hosted/machine.h"
