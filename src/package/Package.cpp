#include "package/Package.h"

#include "package/TIniFile.h"
#include "view/TOperatorView.h"

#include <algorithm>
#include <optional>

const char* const DefaultCaption = "ORVEX - Обновление Talyn & Talyn-S v.1.00";

namespace {

const QByteArray CommonSection = "COMMON";

// The file name with its extension, without its folders (or drive, on Windows).
QString FileNamePart(const QString& path)
{
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
#ifdef Q_OS_WIN
    cut = std::max({cut, path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char(':'))});
#endif
    return path.mid(cut + 1);
}

// Reads the description keys into the package; false when "VERS" is empty.
bool ReadDescription(const TIniFile& ini, FWP_TYPE& package)
{
    package.Name = ini.ReadString(CommonSection, "NAME");
    package.Maker = ini.ReadString(CommonSection, "COPYRIGHT");
    package.Support = ini.ReadString(CommonSection, "SUPPORT");
    package.Version = ini.ReadString(CommonSection, "VERS");
    if (package.Version.isEmpty()) return false;
    package.Date = ini.ReadString(CommonSection, "DATE");
    package.Text = ini.ReadString(CommonSection, "TEXT");
    return true;
}

}  // namespace

bool OpenPackage(const QString& path, FWP_TYPE& package, TOperatorView& view)
{
    view.SetCaption(QString::fromUtf8(DefaultCaption));
    view.ClearLog();
    view.SetCommandEnabled(CommandFullUpdate, false);
    view.AddLine(QStringLiteral("Открываю файл: ") + path);

    std::optional<TIniFile> ini;
    try {
        ini.emplace(path);
        package.FileName.clear();
    } catch (...) {
        view.AddLine(QStringLiteral("   Ошибка при открытии файла!"));
        view.AddLine(QString());
        return false;
    }

    bool read = false;
    try {
        read = ReadDescription(*ini, package);
    } catch (...) {
        read = false;
    }
    ini.reset();
    if (!read) {
        view.AddLine(QStringLiteral("   Ошибка при чтении файла!"));
        view.AddLine(QString());
        return false;
    }

    package.FileName = path;
    view.AddLine(QStringLiteral("  Имя: ") + package.Name);
    view.AddLine(QStringLiteral("  Версия: ") + package.Version + QStringLiteral(" от ") + package.Date);
    view.AddLine(QStringLiteral("  Производство: ") + package.Maker);
    view.AddLine(QStringLiteral("  Назначение: ") + package.Text);
    view.SetCommandEnabled(CommandFullUpdate, true);
    view.AddLine(QStringLiteral("Файл загружен успешно."));
    view.AddLine(QString());
    view.SetCaption(QStringLiteral("ORVEX - ") + FileNamePart(package.FileName));
    return true;
}
