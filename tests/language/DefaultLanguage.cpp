#include <QCoreApplication>

#include "view/Language.h"

// Every suite hears the programs' texts as an operator does by default: the
// Russian translations are installed as soon as the application object is
// made. A suite that wants English installs it itself.
namespace {
void InstallDefaultLanguage() { InstallLanguage(TLanguage::Russian); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDefaultLanguage)
