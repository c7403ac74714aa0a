#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class TOperatorView;

// One memory image loaded from a package section.
using VAR_ARRAY = std::vector<uint8_t>;

// Loads the Intel HEX image of a section ("CORE", "FLASH2C", ...) of the
// package file. Returns the declared length, or -1 after logging one error
// line. A negative or unallocatable declared length throws (std::bad_alloc or
// std::length_error) after the file is closed; the callers report it.
int LoadSectionImage(const QString& path, const QString& section, VAR_ARRAY& image, TOperatorView& view);

// The names among `names` whose exact header line ("[" NAME "]", nothing else)
// stands in the package file, in the order given. Empty when the file cannot be read.
QStringList ImageSectionsPresent(const QString& path, const QStringList& names);
