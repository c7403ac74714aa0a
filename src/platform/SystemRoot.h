#pragma once

#include <QByteArray>
#include <QString>

// Where the system's own files are read from: "/" on a running machine. The
// environment variable TALYN_SYSTEM_ROOT moves it to another folder, which
// then stands for the whole system (its /dev, /sys, /proc, /run, /etc), so
// that every situation of a port can be prepared in a folder and examined
// without changing the machine.
QString SystemRoot();
// An absolute system path ("/etc/group") as it is read: under SystemRoot().
QString SystemPath(const QString& absolutePath);
// The whole of a system file (under SystemRoot()); empty when it cannot be read.
QByteArray ReadSystemFile(const QString& absolutePath);
// The first line of a system file, without surrounding blanks; empty when
// the file cannot be read.
QString ReadSystemLine(const QString& absolutePath);
