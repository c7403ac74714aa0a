/*
 * Opens a package, sums it up and checks it against the command, giving up at the first step that
 * fails.
 */
#include "fleet/RunPackage.h"

#include <QCoreApplication>

#include "package/Package.h"
#include "view/TOperatorView.h"

std::optional<TPackageSummary> ReadRunPackage(const QString& path, TCommand command, TOperatorView& view,
                                              const std::function<void(const QString&)>& note)
{
    FWP_TYPE description;
    if (!OpenPackage(path, description, view)) return std::nullopt;
    TPackageSummary package = SummarisePackage(description, view);
    QString why;
    // The reason is set only on a refusal, so it is read only inside this branch.
    if (!PackageServesCommand(package, command, &why)) {
        note(QCoreApplication::translate("RunPackage", "talyn: %1; no device was touched.").arg(why));
        return std::nullopt;
    }
    package.Description.Images = package.Loaded;
    return package;
}
