#pragma once

#include <QString>

// Where the file name begins in a path: just past its last folder separator
// (0 when it has none), so that path.left() of it is the folder, with its
// separator, and path.mid() of it the file's name.

// This system's rule: "/" on POSIX; on Windows the Windows rule below.
qsizetype FileNameStart(const QString& path);

// The Windows rule, which also covers the names of POSIX systems: a path
// splits at "\", "/" or a drive's colon. Built on every system, for names
// that may have been written on either (a settings file carried over).
qsizetype WindowsFileNameStart(const QString& path);
