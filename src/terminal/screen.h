// The local screen kit's operations.
#pragma once
#include <stdint.h>

// Call after DetectVideo, whose segment and snow setting it passes on.
void StartScreenKit();
void SaveScreen(uint8_t slot);
// Also points direct writes back at the visible screen.
void RestoreScreenArea(uint8_t slot, uint8_t firstColumn, uint8_t firstRow, uint8_t lastColumn,
                       uint8_t lastRow, uint8_t targetColumn, uint8_t targetRow);
uint8_t CursorColumn();
uint8_t CursorRow();
char CharAtScreen(uint8_t column, uint8_t row);
