#include "cli/CheckCommand.h"

#include "package/HexImageLoader.h"
#include "package/Package.h"
#include "package/TIniFile.h"
#include "package/TPackageFile.h"
#include "update/PackagePreflight.h"
#include "view/ShownText.h"
#include "view/TOperatorView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

// Writes may sit in QFile's buffer, so a full disk can show only at the flush; success needs both
// the full byte count and a good flush. An existing file is truncated, and an empty image leaves
// an empty file.
bool WriteImage(const QString& path, const VAR_ARRAY& image)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const auto size = qint64(image.size());
    const bool written = file.write(reinterpret_cast<const char*>(image.data()), size) == size;
    return file.flush() && written;
}

QString WarningLine(const QString& section, const THexWarning& warning)
{
    const QString where = QCoreApplication::translate("CheckCommand", "warning: %1, line %2: ")
                              .arg(section)
                              .arg(warning.Line);
    const QString header = ShownText(DecodeText(QByteArray::fromStdString(warning.Header)));
    switch (warning.Kind) {
    case THexWarningKind::BlankInFront:
        return where
            + QCoreApplication::translate("CheckCommand", "starts with a blank; the loader passes over it");
    case THexWarningKind::CutShort:
        return where
            + QCoreApplication::translate("CheckCommand", "a record cut short; the loader passes over it");
    case THexWarningKind::RunsPastHeader:
        return where
            + QCoreApplication::translate(
                "CheckCommand", "the records run on past the header %1 before their end line")
                  .arg(header);
    case THexWarningKind::HeaderBeforeLength:
        return where
            + QCoreApplication::translate("CheckCommand",
                "the header %1 comes before this section's Length line; the section takes the "
                "Length that follows it")
                  .arg(header);
    }
    return where;
}

// Reports each section checked, its warnings and its dump; tells whether
// all passed, and counts the warnings.
class TPackageCheck {
public:
    // Options and the view are kept by reference and must outlive this object.
    TPackageCheck(const TCheckOptions& options, TOperatorView& view) : Options(options), View(view) {}

    // Loads and checks the section as the command that writes it does.
    void CheckSection(const TPackageFile& package, const QString& section)
    {
        VAR_ARRAY image;
        THexWarnings warnings;
        const bool loaded = LoadJudgedImage(package, section, image, View, &warnings);
        if (loaded)
            View.AddLine(
                QCoreApplication::translate("CheckCommand", "%1: %2 bytes").arg(section).arg(image.size()));
        for (const THexWarning& warning : warnings.List) View.AddLine(WarningLine(section, warning));
        const long long untold = warnings.Total - qsizetype(warnings.List.size());
        if (untold > 0)
            View.AddLine(QCoreApplication::translate("CheckCommand", "warning: %1: %2 more like these")
                             .arg(section)
                             .arg(untold));
        Warnings += warnings.Total;
        AllPassed = loaded && Dump(section, image) && AllPassed;
    }

    // Warnings count against the check only with Strict: two warnings and no error pass without it
    // and fail with it.
    bool Passed() const { return AllPassed && !(Options.Strict && Warnings > 0); }
private:
    bool Dump(const QString& section, const VAR_ARRAY& image)
    {
        if (Options.DumpDir.isEmpty()) return true;
        const QString path = QDir(Options.DumpDir).filePath(section + QStringLiteral(".bin"));
        if (QDir().mkpath(Options.DumpDir) && WriteImage(path, image)) return true;
        View.AddFailureLine(TFailureCause::FileWrite,
            TText("CheckCommand", "  ERROR! Cannot write the file %1").Arg(QDir::toNativeSeparators(path)));
        return false;
    }

    const TCheckOptions& Options;
    TOperatorView& View;
    long long Warnings = 0;
    bool AllPassed = true;
};

}  // namespace

int RunCheck(const QString& packagePath, const TCheckOptions& options, TOperatorView& view)
{
    auto package = std::make_shared<TPackageFile>();
    package->Read(packagePath);
    FWP_TYPE description;
    const bool described = OpenPackage(package, description, view);
    // A file that is no package (or none at all) has said why: nothing of
    // it is looked into.
    if (!described) return 1;

    // CORE is checked whether it is there or not: every command that writes
    // needs it. A media section is checked when it is there: the device's
    // chip chooses which one is written.
    TPackageCheck check(options, view);
    QStringList media;
    bool anyMedia = false;
    for (const QString& section : ImageSections()) {
        const bool isMedia = IsMediaSection(section);
        if (isMedia) media << section;
        if (isMedia && !package->HasSection(section)) continue;
        anyMedia = anyMedia || isMedia;
        check.CheckSection(*package, section);
    }
    if (!anyMedia) {
        const QString last = media.takeLast();
        QStringList served;
        for (const QString& command : CommandsServedWithoutMedia()) served << QStringLiteral("'talyn %1'").arg(command);
        view.AddLine(QCoreApplication::translate(
            "CheckCommand", "media: no %1 or %2 section; the package serves %3 only")
                         .arg(media.join(QStringLiteral(", ")), last, served.join(QStringLiteral(", "))));
    }
    return check.Passed() ? 0 : 1;
}
