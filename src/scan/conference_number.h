// The highest conference number: the conference table and the scan's marks
// are indexed by conference number up to it.
#pragma once
#include <stdint.h>

constexpr uint16_t ConferenceMax = 255;
