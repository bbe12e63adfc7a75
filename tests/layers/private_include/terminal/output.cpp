#include "serial/port_records.h"
