#pragma once

#include <QString>
#include <vector>

#include "link/PortHint.h"

// What the device search tells as it goes, for whoever speaks to the
// operator: the search itself says nothing.
class TSearchReport {
public:
    virtual ~TSearchReport() = default;
    // The device answered on the port and is held there.
    virtual void DeviceFound(const QString& port) = 0;
    // The application firmware on the port named a DataFlash chip outside
    // the table; the port is passed over.
    virtual void ChipNotInTable(const QString& port) = 0;
    // The operator stopped the search before it was over.
    virtual void SearchStopped() = 0;
    // No port led to the device; the ports passed over, in order, and why.
    virtual void DeviceNotFound(const std::vector<TPassedPort>& passed) = 0;
};
