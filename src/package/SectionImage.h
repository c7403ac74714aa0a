#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class TOperatorView;
class TPackageFile;
struct THexWarnings;

// One memory image loaded from a package section.
using VAR_ARRAY = std::vector<uint8_t>;

// Loads the Intel HEX image of a section ("CORE", "FLASH2C", ...) of the
// package read into memory, from its indexed header on; line numbers count
// from the file's first line. Returns the declared length, or -1 after
// logging one error line. A declared length that is negative or above
// maxLength is the Length line error, found before the image takes any
// memory. With warnings, lines the loader passes over that look like damage
// are told there.
int LoadSectionImage(const TPackageFile& package, const QString& section, VAR_ARRAY& image, TOperatorView& view,
                     int32_t maxLength, THexWarnings* warnings = nullptr);
