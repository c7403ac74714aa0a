#pragma once

#include <QString>
#include <map>
#include <memory>

#include "package/SectionImage.h"

// An image loaded from the package and checked, held read-only: one copy
// serves every device of a run.
using TSharedImage = std::shared_ptr<const VAR_ARRAY>;

// The images of a package loaded and checked ahead of a run, by section
// ("CORE", "FLASH2C", ...). A section that is missing, or did not load, is not
// here: a device that needs it loads it itself and says why it cannot.
using TPackageImages = std::map<QString, TSharedImage>;
