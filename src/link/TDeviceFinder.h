#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "link/FoundDevice.h"
#include "link/PortHint.h"

class TLink;
class TSearchReport;

// Finds the device: the saved port first, then the system's list; identifies
// boot loader or application firmware and, for the latter, the DataFlash chip.
// Tells what it finds, and what it does not, to its report.
class TDeviceFinder {
    Q_DECLARE_TR_FUNCTIONS(TDeviceFinder)

public:
    TDeviceFinder(TLink& link, TSearchReport& report);

    // The device the last search found (its port kept between searches).
    const TFoundDevice& Device() const { return Found; }
    const QString& PortName() const { return Found.Port; }
    void SetPortName(const QString& name) { Found.Port = name; }
    uint8_t FlashType() const { return Found.FlashType; }
    int PageSize() const { return Found.PageSize; }
    void SetFlashType(uint8_t index) { Found.SetFlashType(index); }

    // The ports the search tries after the saved one, in order. Defaults to
    // SystemPortNames(); tests and the command line replace it.
    void SetPortList(std::function<QStringList()> list) { PortList = std::move(list); }
    QStringList SystemPorts() const; // the list, or SystemPortNames()
    // Told why each probed port was passed over (for `talyn -v`).
    void SetProbeReport(std::function<void(const QString& port, const QString& reason)> report)
    {
        ProbeReport = std::move(report);
    }

    bool ProbePort(const QString& port);
    bool FindDevice();
    bool EnsureConnected();
    // Releases the device ("X", which sends it back to its application
    // firmware) and closes the port.
    void Disconnect();
    // Closes the port without a word to the device, which stays as it is.
    void CloseLine();
    // True while EnsureConnected searches (before any lock is taken).
    bool Searching() const { return InSearch; }
    // The ports the last EnsureConnected passed over, and why, in order.
    const std::vector<TPassedPort>& PassedOver() const { return Passed; }
    // The first identity a device answered since the last search began, on
    // whichever port (one passed over after it named itself included);
    // empty when none did.
    const QByteArray& FirstIdentity() const { return Heard; }

private:
    // Passes the port over: keeps why, and tells the probe report.
    void Report(TPassedPort passed);
    bool Identify(const QString& port);

    TLink& Link;
    TSearchReport& Told;
    TFoundDevice Found;
    bool InSearch = false;
    // The ports of this search that were passed over, with their reasons.
    std::vector<TPassedPort> Passed;
    QByteArray Heard;  // FirstIdentity()
    std::function<QStringList()> PortList;
    std::function<void(const QString&, const QString&)> ProbeReport;
};
