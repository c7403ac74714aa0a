/*
 * Lists the serial ports from the registry and words the refusals for Windows. SystemSerialPorts
 * walks the values of one key and has PortDevicePath fill in each path. OpenRefusalNote gives a
 * short bracketed remark and PortAdvice a full sentence, both chosen by refusal.Kind alone, with
 * an empty string for the kinds they do not handle.
 */
#include "platform/SerialPortFactory.h"

#include <QCoreApplication>

#include <windows.h>

#include <iterator>

#include "platform/TWinSerialPort.h"

std::unique_ptr<TSerialPort> MakeSystemSerialPort() { return std::make_unique<TWinSerialPort>(); }

QList<TSystemPort> SystemSerialPorts()
{
    // Each value of the key names a port in its data (COM3); the value's name
    // is the driver's device (\Device\Serial0, \Device\VCP0).
    QList<TSystemPort> ports;
    HKEY key = nullptr;
    // When the key cannot be opened, the list is simply empty.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key)
        != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        wchar_t data[256];
        // RegEnumValueW overwrites both lengths, so they are set anew on each pass.
        DWORD nameLength = DWORD(std::size(name));
        // One character is held back for the terminator: at most 510 of the 512 bytes are filled,
        // so the index used below is at most 255.
        DWORD dataBytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LONG status = RegEnumValueW(
            key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        // Registry strings may come without a terminator. For COM3 stored in 8 bytes this sets
        // data[4]; stored with its own terminator, in 10 bytes, it sets data[5].
        data[dataBytes / sizeof(wchar_t)] = 0;
        TSystemPort port;
        port.Name = QString::fromWCharArray(data);
        if (port.Name.isEmpty())
            continue;
        PortDevicePath(port.Name, &port.Path);
        port.Description = QString::fromWCharArray(name, int(nameLength));
        ports << port;
    }
    RegCloseKey(key);
    return ports;
}

bool PortDevicePath(const QString& portName, QString* devicePath) { return WindowsDevicePath(portName, devicePath); }

QString OpenRefusalNote(const TOpenRefusal& refusal, const QString& /*devicePath*/)
{
    switch (refusal.Kind) {
    case TPortRefusal::HeldElsewhere:
        return QCoreApplication::translate("SerialPortFactory", " (another program is using the port)");
    case TPortRefusal::Missing:
        return QCoreApplication::translate("SerialPortFactory", " (no such port)");
    default:
        return QString();
    }
}

QString PortAdvice(const QString& portName, const QString& /*devicePath*/, const TOpenRefusal& refusal)
{
    switch (refusal.Kind) {
    case TPortRefusal::Missing:
        return QCoreApplication::translate("SerialPortFactory",
            "there is no port %1 on this computer: check that the device is plugged in and "
            "that the driver of its USB serial adapter is installed ('talyn ports' lists the "
            "ports).")
            .arg(portName);
    case TPortRefusal::HeldElsewhere:
        return QCoreApplication::translate("SerialPortFactory",
            "%1 is held by another program (access denied): close the program that uses "
            "the port (a terminal, another flasher), then try again.")
            .arg(portName);
    default:
        return QString();
    }
}
