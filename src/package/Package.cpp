#include "package/Package.h"

#include "package/HexImageLoader.h"
#include "package/TIniFile.h"
#include "package/TPackageFile.h"
#include "platform/PathNames.h"
#include "view/ShownText.h"
#include "view/TOperatorView.h"

const char* const DefaultCaption = "ORVEX - Обновление Talyn & Talyn-S v.1.00";

namespace {

const QByteArray CommonSection = "COMMON";

// The file name with its extension, without its folders (or drive, on Windows).
QString FileNamePart(const QString& path) { return path.mid(FileNameStart(path)); }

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

// Why a file gave no description, in the operator's words; empty for a read
// that failed on the way (the system gives no more to say).
QString ReadFailureReason(const TPackageFile& contents)
{
    switch (contents.State()) {
    case TPackageFile::TState::Missing: return QStringLiteral("   Файл не найден.");
    case TPackageFile::TState::CannotOpen: return QStringLiteral("   Нет доступа к файлу.");
    case TPackageFile::TState::Ready:
        return contents.Bytes().isEmpty()
                   ? QStringLiteral("   Файл пуст.")
                   : QStringLiteral("   Это не пакет обновления: нет раздела [COMMON] с ключом VERS.");
    default: return QString();
    }
}

}  // namespace

bool OpenPackage(const QString& path, FWP_TYPE& package, TOperatorView& view)
{
    auto contents = std::make_shared<TPackageFile>();
    contents->Read(path);
    return OpenPackage(contents, package, view);
}

bool OpenPackage(const std::shared_ptr<const TPackageFile>& contents, FWP_TYPE& package, TOperatorView& view)
{
    const QString& path = contents->Path();
    view.SetCaption(QString::fromUtf8(DefaultCaption));
    view.ClearLog();
    view.SetCommandEnabled(CommandFullUpdate, false);
    view.AddLine(QStringLiteral("Открываю файл: ") + ShownText(path));

    // A FIFO, a device or a folder is no package: refused as a file that
    // cannot be opened, without waiting on it.
    if (contents->State() == TPackageFile::TState::NotRegular) {
        view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({THexLoadError::OpenFailed}));
        view.AddFailureLine(TFailureCause::Package, QStringLiteral("   Ошибка при открытии файла!"));
        view.AddLine(QString());
        return false;
    }
    package.FileName.clear();
    package.Contents.reset();
    package.Images.reset();

    // A file that is missing or cannot be read has no description: its
    // bytes are empty, and the empty VERS fails the open.
    if (!ReadDescription(TIniFile::FromBytes(contents->Bytes()), package)) {
        view.AddFailureLine(TFailureCause::Package, QStringLiteral("   Ошибка при чтении файла!"));
        const QString reason = ReadFailureReason(*contents);
        if (!reason.isEmpty()) view.AddFailureLine(TFailureCause::Package, reason);
        view.AddLine(QString());
        return false;
    }

    package.FileName = path;
    package.Contents = contents;
    // The description is the package's text: shown, never obeyed.
    view.AddLine(QStringLiteral("  Имя: ") + ShownText(package.Name));
    view.AddLine(QStringLiteral("  Версия: ") + ShownText(package.Version) + QStringLiteral(" от ")
        + ShownText(package.Date));
    view.AddLine(QStringLiteral("  Производство: ") + ShownText(package.Maker));
    view.AddLine(QStringLiteral("  Назначение: ") + ShownText(package.Text));
    view.SetCommandEnabled(CommandFullUpdate, true);
    view.AddLine(QStringLiteral("Файл загружен успешно."));
    view.AddLine(QString());
    view.SetCaption(QStringLiteral("ORVEX - ") + FileNamePart(package.FileName));
    return true;
}
