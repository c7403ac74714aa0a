#pragma once

#include <QByteArray>
#include <QString>

// The simulator's own reading of a package's image section, kept apart from
// the flasher's loader so that a comparison against the package proves what
// the flasher wrote rather than repeating how the flasher read it.
//
// It reads the section as an Intel HEX file is commonly written: the line
// "[NAME]" (a CR before the LF is dropped), a line "Length = N" (N decimal),
// then records up to ":00000001FF": data (00), extended segment (02) and
// extended linear (04) addresses. Lines that do not begin with ":" are passed
// over. Bytes no record covers are 0xFF.

// The image of `section` in the package text; false with the reason in why.
bool ReadSectionImage(const QByteArray& packageText, const QString& section, QByteArray& image, QString* why);
