// Every suite reads the programs' texts as the programs show them by default:
// in Russian. The programs install the language in main(); a suite's own
// application gets it here, as soon as it exists. Linked into every suite
// but those that speak English (TALYN_ENGLISH_SUITES in tests/CMakeLists.txt).

#include <QCoreApplication>

#include "view/Language.h"

namespace {

void InstallDefaultLanguage() { InstallLanguage(TLanguage::Russian); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDefaultLanguage)
