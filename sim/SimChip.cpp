/*
 * Matches status bits 2 to 5 against known chips; an unlisted code gets the first row's sizes.
 */
#include "SimChip.h"

TSimChip SimChipOf(uint8_t status)
{
    static const TSimChip Chips[] = {
        {0x2C, 528, 4096},
        {0x34, 528, 8192},
        {0x3C, 1056, 8192},
    };
    for (const TSimChip& chip : Chips)
        if ((status & 0x3C) == chip.DensityCode)
            return chip;
    return {status & 0x3C, 528, 4096};
}
