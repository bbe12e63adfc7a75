#pragma once
#include "scan/run.h"
