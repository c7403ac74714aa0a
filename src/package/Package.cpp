#include "package/Package.h"

#include <QCoreApplication>

#include "package/HexImageLoader.h"
#include "package/TIniFile.h"
#include "package/TPackageFile.h"
#include "platform/PathNames.h"
#include "view/ShownText.h"
#include "view/TOperatorView.h"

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
TText ReadFailureReason(const TPackageFile& contents)
{
    switch (contents.State()) {
    case TPackageFile::TState::Missing:
        return TText("Package", "   File not found.");
    case TPackageFile::TState::CannotOpen:
        return TText("Package", "   No access to the file.");
    case TPackageFile::TState::Ready:
        return contents.Bytes().isEmpty()
            ? TText("Package", "   The file is empty.")
            : TText("Package", "   This is no update package: it has no [COMMON] section with a VERS key.");
    default:
        return TText();
    }
}

}  // namespace

QString DefaultCaption()
{
    return QCoreApplication::translate("Package", "ORVEX - Talyn & Talyn-S update v.1.00");
}

QString FileLoadedText() { return QCoreApplication::translate("Package", "File loaded successfully."); }

bool OpenPackage(const QString& path, FWP_TYPE& package, TOperatorView& view)
{
    auto contents = std::make_shared<TPackageFile>();
    contents->Read(path);
    return OpenPackage(contents, package, view);
}

bool OpenPackage(const std::shared_ptr<const TPackageFile>& contents, FWP_TYPE& package, TOperatorView& view)
{
    const QString& path = contents->Path();
    view.ClearLog();
    view.AddLine(QCoreApplication::translate("Package", "Opening the file: %1").arg(ShownText(path)));

    // A FIFO, a device or a folder is no package: refused as a file that
    // cannot be opened, without waiting on it.
    if (contents->State() == TPackageFile::TState::NotRegular) {
        view.AddFailureLine(TFailureCause::Package, HexLoadErrorLine({THexLoadError::OpenFailed}));
        view.AddFailureLine(TFailureCause::Package, TText("Package", "   Error opening the file!"));
        view.AddLine(QString());
        return false;
    }
    package.FileName.clear();
    package.Contents.reset();
    package.Images.reset();

    // A file that is missing or cannot be read has no description: its
    // bytes are empty, and the empty VERS fails the open.
    if (!ReadDescription(TIniFile::FromBytes(contents->Bytes()), package)) {
        view.AddFailureLine(TFailureCause::Package, TText("Package", "   Error reading the file!"));
        const TText reason = ReadFailureReason(*contents);
        if (!reason.IsEmpty())
            view.AddFailureLine(TFailureCause::Package, reason);
        view.AddLine(QString());
        return false;
    }

    package.FileName = path;
    package.Contents = contents;
    // The description is the package's text: shown, never obeyed.
    view.AddLine(QCoreApplication::translate("Package", "  Name: %1").arg(ShownText(package.Name)));
    view.AddLine(QCoreApplication::translate("Package", "  Version: %1 of %2")
                     .arg(ShownText(package.Version), ShownText(package.Date)));
    view.AddLine(QCoreApplication::translate("Package", "  Made by: %1").arg(ShownText(package.Maker)));
    view.AddLine(QCoreApplication::translate("Package", "  Purpose: %1").arg(ShownText(package.Text)));
    view.AddLine(FileLoadedText());
    view.AddLine(QString());
    return true;
}

QString PackageCaption(const FWP_TYPE& package) { return QStringLiteral("ORVEX - ") + FileNamePart(package.FileName); }
