#include "cli/CheckCommand.h"

#include "package/Package.h"
#include "package/SectionImage.h"
#include "view/TOperatorView.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace {

const QStringList ImageSections{QStringLiteral("CORE"), QStringLiteral("FLASH2C"), QStringLiteral("FLASH34"),
                                QStringLiteral("FLASH3C")};

bool WriteImage(const QString& path, const VAR_ARRAY& image)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = qint64(image.size());
    const bool written = file.write(reinterpret_cast<const char*>(image.data()), size) == size;
    return file.flush() && written;
}

// Loads one section and reports it; false when it does not load.
bool CheckSection(const QString& packagePath, const QString& section, const QString& dumpDir, TOperatorView& view)
{
    VAR_ARRAY image;
    int length = -1;
    try {
        length = LoadSectionImage(packagePath, section, image, view);
    } catch (const std::exception&) {
        // A declared length that cannot size the image.
        view.AddLine(section + QStringLiteral(": ОШИБКА! Длина образа недопустима, память не выделена."));
        return false;
    }
    if (length < 0) return false;  // the loader has logged its line
    view.AddLine(QStringLiteral("%1: %2 bytes").arg(section).arg(length));
    if (!dumpDir.isEmpty()) {
        const QString path = QDir(dumpDir).filePath(section + QStringLiteral(".bin"));
        if (!QDir().mkpath(dumpDir) || !WriteImage(path, image)) {
            view.AddLine(QStringLiteral("  ОШИБКА! Не могу записать файл ") + QDir::toNativeSeparators(path));
            return false;
        }
    }
    // An image of no bytes cannot be written into the device.
    return length > 0;
}

}  // namespace

int RunCheck(const QString& packagePath, const QString& dumpDir, TOperatorView& view)
{
    FWP_TYPE package;
    bool ok = OpenPackage(packagePath, package, view);
    for (const QString& section : ImageSectionsPresent(packagePath, ImageSections))
        ok = CheckSection(packagePath, section, dumpDir, view) && ok;
    return ok ? 0 : 1;
}
