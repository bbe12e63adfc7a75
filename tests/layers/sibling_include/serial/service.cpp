#include "share/record_file.h"
