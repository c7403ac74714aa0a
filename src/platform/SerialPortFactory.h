#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "platform/PortRefusal.h"

class TSerialPort;

// The serial ports of this system: the port object the link talks through,
// the list of ports the system knows, how a port name becomes the path that
// is opened, and what to tell the operator when a port cannot be used.
// Linux: QSerialPort and its port list. Windows: the Win32 communications
// API, and the list under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM.

// A new, closed serial port of this system.
std::unique_ptr<TSerialPort> MakeSystemSerialPort();

// One port the system lists. Fields the system does not know are empty.
struct TSystemPort {
    QString Name; // what the operator names it by: ttyUSB0, COM3
    QString Path; // what is opened: /dev/ttyUSB0, \\.\COM3
    QString Description;
    QString Manufacturer;
    QString UsbId; // "vvvv:pppp", or empty
    QString SerialNumber;
};

// What Windows' own path of a port begins with (\\.\COM10).
inline const QLatin1String WindowsPortPathPrefix("\\\\.\\");

// The Windows rule of PortDevicePath: the characters from the fourth on are
// the port number; from 10 on the path is \\.\ + name.
bool WindowsDevicePath(const QString& portName, QString* devicePath);

// The ports the system lists, in the order it lists them.
QList<TSystemPort> SystemSerialPorts();

// Turns a port name into the path to open. Windows: COMn (n <= 9) as is,
// \\.\COMn from 10 on. Elsewhere: an absolute path as it stands, a relative
// path (one with a slash: slots/s3) from the current folder, and only a bare
// name (ttyUSB0) as Qt resolves it, under /dev. False when the name cannot be
// turned into a path.
bool PortDevicePath(const QString& portName, QString* devicePath);

// What follows "could not open: <the system's words>" when the port says why
// in terms the operator can act on; empty otherwise.
QString OpenRefusalNote(const TOpenRefusal& refusal, const QString& devicePath);

// Advice in this system's terms for a port the operator named that could not
// be opened: one line that says what to do, without the program's name.
// Empty when nothing particular to this system applies.
QString PortAdvice(const QString& portName, const QString& devicePath, const TOpenRefusal& refusal);
