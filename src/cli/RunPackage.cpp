/*
 * Opens a package, sums it up and checks that it serves the command; a failure to open or a
 * refused command gives nullopt, which callers must test for.
 */
#include "cli/RunPackage.h"

#include "cli/TConsoleView.h"
#include "package/Package.h"

std::optional<TPackageSummary> ReadRunPackage(const QString& path, TCommand command, TConsoleView& view)
{
    FWP_TYPE description;
    if (!OpenPackage(path, description, view)) return std::nullopt;
    TPackageSummary package = SummarisePackage(description, view);
    QString why;
    if (!PackageServesCommand(package, command, &why)) {
        view.Note(QStringLiteral("talyn: %1; no device was touched.").arg(why));
        return std::nullopt;
    }
    package.Description.Images = package.Loaded;
    return package;
}
