/*
 * Sets a device's chip index and page size together from FlashTypes.
 */
#include "link/FoundDevice.h"

#include "link/FlashTypes.h"

void TFoundDevice::SetFlashType(uint8_t index)
{
    if (index >= FlashTypeCount)
        return;
    FlashType = index;
    PageSize = FlashTypes[index].PageSize;
}
