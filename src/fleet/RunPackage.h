#pragma once

#include <QString>
#include <optional>

#include "fleet/PackageSummary.h"

#include <functional>

class TOperatorView;

// Reads the package of a run on several devices, or of the station's cycles,
// once and before any device is touched: opened, summarised on the view, and
// refused when it cannot serve the command. The images that loaded ride along
// in Description.Images, so every device is written from these same bytes,
// parsed once. Empty after the lines that say why.
// The package's own lines go to view; the refusal, to note.
std::optional<TPackageSummary> ReadRunPackage(const QString& path, TCommand command, TOperatorView& view,
                                              const std::function<void(const QString&)>& note);
