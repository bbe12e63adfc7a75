// A conference's number, 1 to ConferenceMax (record k of the conference
// file is conference k + 1): the conference table and the scan's marks are
// indexed by it. Wider than its values, so that a loop up to the highest
// ends.
#pragma once
#include <stdint.h>

typedef uint16_t ConferenceNumber;

constexpr ConferenceNumber ConferenceMax = 255;
