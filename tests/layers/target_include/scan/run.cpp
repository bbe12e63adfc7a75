#include "platform/hosted/pc/machine.h"
