#pragma once

#include <cstdint>

// The DataFlash chips the simulated device can carry, chosen by the density
// code (status byte & 0x3C): 0x2C (16 Mbit) and 0x34 (32 Mbit) with 528-byte
// pages, 0x3C (64 Mbit) with 1056-byte pages. A status with any other code
// behaves as the smallest chip.
struct TSimChip {
    int DensityCode;
    int PageSize;   // bytes
    int PageCount;  // pages on the chip
};

TSimChip SimChipOf(uint8_t status);

// Page size of a density code (0x2C, 0x34: 528; 0x3C: 1056); 528 for any other code.
inline int PageSizeOfDensity(int densityCode) { return SimChipOf(uint8_t(densityCode)).PageSize; }
