#pragma once

#include <QByteArray>
#include <QString>

// The text conventions of this system.

// The line end of a new text file: LF, or CR LF on Windows.
QByteArray NativeLineEnd();

// Text in the Windows-1251 code page (Cyrillic), decoded. POSIX: through
// Qt's ICU; Windows: through the system's own code page tables.
QString DecodeWindows1251(const QByteArray& bytes);
