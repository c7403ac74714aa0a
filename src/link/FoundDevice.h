#pragma once

#include <QString>
#include <cstdint>

// The device a search found, as a value the steps receive: the port it
// answered on, whether it was in its boot loader, and its DataFlash chip.
struct TFoundDevice {
    QString Port;
    bool BootLoader = false;
    // The chip the application firmware named to the search ("c"), or -1
    // when the device was found in its boot loader, which does not tell it.
    int FoundFlashType = -1;
    // The chip the steps work with (an index into FlashTypes) and its page
    // size; a step that asks the device again keeps what it is told.
    uint8_t FlashType = 0;
    int PageSize = 0;

    // Sets FlashType and PageSize from the table; an index beyond it is ignored.
    void SetFlashType(uint8_t index);
};
