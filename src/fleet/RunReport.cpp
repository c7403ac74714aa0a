/*
 * Builds the JSON record of one device's run from its outcome, the command and, when there is one,
 * the package summary. ReportRecord sets the top level and leaves the device, package, image and
 * comparison parts to the helpers above it. What was written or compared comes from the run's
 * facts, while image lengths and hashes come from the package, matched by section name.
 */
#include "fleet/RunReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

#include "fleet/PackageSummary.h"
#include "link/FlashTypes.h"
#include "link/Protocol.h"

namespace {

// A default QJsonValue is null; inserting it keeps the key in the record, so a reader sees that
// the value is unknown.
QJsonValue TextOrNull(const QString& text) { return text.isEmpty() ? QJsonValue() : QJsonValue(text); }

QString Timestamp(const QDateTime& time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QJsonObject DeviceObject(const TDeviceFacts& device)
{
    QJsonObject object;
    const char* mode = device.Identity == IdentityApplication ? "application"
                       : device.Identity == IdentityBootLoader ? "boot loader"
                                                               : "";
    object.insert(QStringLiteral("mode"), TextOrNull(QString::fromLatin1(mode)));
    object.insert(QStringLiteral("version"), TextOrNull(device.Version));
    object.insert(QStringLiteral("date"), TextOrNull(device.Date));
    object.insert(QStringLiteral("fuse_lock"), TextOrNull(QString::fromLatin1(device.FuseLock.toHex().toUpper())));
    // FlashType is an index into FlashTypes; a negative one stands for no known chip and must not
    // reach the array.
    if (device.FlashType >= 0) {
        const TFlashType& chip = FlashTypes[device.FlashType];
        // The code is written in upper-case hex without a prefix: 44 becomes 2C.
        object.insert(QStringLiteral("chip"), QString::number(chip.DensityCode, 16).toUpper());
        object.insert(QStringLiteral("page_size"), chip.PageSize);
    } else {
        object.insert(QStringLiteral("chip"), QJsonValue());
        object.insert(QStringLiteral("page_size"), QJsonValue());
    }
    return object;
}

QJsonObject PackageObject(const TPackageSummary& package)
{
    return QJsonObject{
        {QStringLiteral("path"), package.Path},
        {QStringLiteral("size"), package.Size},
        {QStringLiteral("sha256"), QString::fromLatin1(package.Sha256)},
        {QStringLiteral("name"), package.Description.Name},
        {QStringLiteral("vers"), package.Description.Version},
    };
}

// The section's length and hash as the package holds it.
void AddImageOfPackage(QJsonObject& object, const QString& section, const TPackageSummary* package)
{
    // Three cases stay apart: without a package or without the section both values are null; an
    // image that did not load gives -1 and an empty hash; a loaded one gives its length and hash.
    const TImageSummary* image = package ? package->Image(section) : nullptr;
    object.insert(QStringLiteral("bytes"), image ? QJsonValue(image->Bytes) : QJsonValue());
    object.insert(QStringLiteral("sha256"), image ? QJsonValue(QString::fromLatin1(image->Sha256)) : QJsonValue());
}

QJsonArray ImagesArray(const TRunFacts& facts, const TPackageSummary* package)
{
    QJsonArray images;
    for (const TImageFacts& step : facts.Images) {
        QJsonObject image{{QStringLiteral("section"), step.Section}};
        AddImageOfPackage(image, step.Section, package);
        // Written counts pages or blocks, and the key says which; pages_unchanged is present only
        // for steps counted in pages.
        image.insert(step.Pages ? QStringLiteral("pages") : QStringLiteral("blocks"), step.Written);
        if (step.Pages) image.insert(QStringLiteral("pages_unchanged"), step.Unchanged);
        image.insert(QStringLiteral("retries"), step.Retries);
        images.append(image);
    }
    return images;
}

QJsonArray ComparedArray(const TRunFacts& facts, const TPackageSummary* package)
{
    QJsonArray compared;
    for (const TCompareFacts& step : facts.Compared) {
        QJsonObject image{{QStringLiteral("section"), step.Section}};
        AddImageOfPackage(image, step.Section, package);
        QJsonArray first;
        for (int page : step.FirstDiffering) first.append(page);
        image.insert(QStringLiteral("pages"), step.Pages);
        image.insert(QStringLiteral("pages_read"), step.Read);
        image.insert(QStringLiteral("pages_differing"), step.Differing);
        image.insert(QStringLiteral("first_differing"), first);
        compared.append(image);
    }
    return compared;
}

}  // namespace

QString RunResult(const TDeviceOutcome& outcome)
{
    // Success is looked at first, so a run that ended well is "ok" even when a stop was asked for
    // while it ran.
    if (outcome.Ok) return QStringLiteral("ok");
    return outcome.StopRequested ? QStringLiteral("stopped") : QStringLiteral("failed");
}

QJsonObject ReportRecord(const TDeviceOutcome& outcome, TCommand command, const TPackageSummary* package)
{
    const TRunFacts& facts = outcome.Facts;
    QJsonObject steps;
    // Keys are unique in a JSON object: if two entries have the same step name, the later time
    // replaces the earlier.
    for (const TStepTime& step : facts.Steps) steps.insert(StepName(step.Step), step.Ms);
    // The port named in the run's facts wins; the outcome's own port stands in when the facts name
    // none, and null when both are empty.
    QJsonObject record {
        { QStringLiteral("start"), TextOrNull(Timestamp(facts.Start)) },
        { QStringLiteral("end"), TextOrNull(Timestamp(facts.End)) },
        { QStringLiteral("station"), QSysInfo::machineHostName() },
        { QStringLiteral("port"), TextOrNull(facts.Port.isEmpty() ? outcome.Port : facts.Port) },
        { QStringLiteral("command"), CommandName(command) },
        { QStringLiteral("result"), RunResult(outcome) },
        { QStringLiteral("failure"),
            outcome.Ok ? QJsonValue() : TextOrNull(facts.Failure.Told().Recorded()) },
        { QStringLiteral("device"), DeviceObject(facts.Device) },
        { QStringLiteral("package"), package ? QJsonValue(PackageObject(*package)) : QJsonValue() },
        { QStringLiteral("images"), ImagesArray(facts, package) },
        { QStringLiteral("step_ms"), steps },
    };
    // This key is left out when nothing was compared, unlike images, which is then an empty array.
    if (!facts.Compared.empty()) record.insert(QStringLiteral("compared"), ComparedArray(facts, package));
    return record;
}
