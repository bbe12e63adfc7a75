// The PC speaker.
#pragma once
#include <stdint.h>

// Starts a tone of `hertz`, replacing any tone that sounds.
void SpeakerTone(uint16_t hertz);
void SpeakerOff();
