#include "app/TWindowSession.h"

#include "fleet/TFleetRun.h"
#include "link/PortNames.h"
#include "package/TPackageFile.h"
#include "view/TLineView.h"

#include <QThread>
#include <algorithm>

TWindowSession::TWindowSession(TOperatorView& view, QObject* parent)
    : QObject(parent), View(view), Relay(view)
{
    Job.PortList = SystemPortNames;
    Job.PortHintsInLog = true;
}

TWindowSession::~TWindowSession()
{
    for (const std::unique_ptr<QThread>& judge : Judges)
        judge->wait();  // a load ends on its own, and soon
    if (!Run)
        return;
    Run->StopAll();
    Run.reset();  // waits for the device's thread
}

bool TWindowSession::OpenPackage(const QString& path)
{
    if (!::OpenPackage(path, Job.Package, View))
        return false;
    JudgeImages();
    return true;
}

void TWindowSession::JudgeImages()
{
    Judges.erase(std::remove_if(Judges.begin(), Judges.end(),
                                [](const std::unique_ptr<QThread>& judge) { return judge->isFinished(); }),
                 Judges.end());
    const std::shared_ptr<const TPackageFile> contents = Job.Package.Contents;
    Judges.emplace_back(QThread::create([this, contents] {
        TLineView lines;
        const TPackageVerdict verdict = JudgePackageImages(*contents, lines);
        QMetaObject::invokeMethod(
            this, [this, contents, shown = lines.Lines, verdict] { TakeVerdict(contents, shown, verdict); },
            Qt::QueuedConnection);
    }));
    Judges.back()->start();
}

void TWindowSession::TakeVerdict(const std::shared_ptr<const TPackageFile>& contents, const QStringList& lines,
                                 const TPackageVerdict& verdict)
{
    if (Job.Package.Contents != contents)
        return;
    if (Occupied()) {
        VerdictAfterRun = [this, contents, lines, verdict] { TakeVerdict(contents, lines, verdict); };
        return;
    }
    for (const QString& line : lines)
        View.AddLine(line);
    if (!lines.isEmpty())
        View.AddLine(QString());
    // The commands then take the images from here, parsed once.
    Job.Package.Images = std::make_shared<const TPackageImages>(verdict.Loaded);
    if (!verdict.ServesUpdate)
        emit UpdateRefused();
}

bool TWindowSession::Start(TCommand command)
{
    if (Occupied())
        return false;
    TDeviceJob job = Job;
    job.Command = command;
    Run = std::make_unique<TFleetRun>(job, QStringList{Job.Port});
    Run->Worker(0).ReportTo(Relay);
    // The end is told after every report of the command has reached the window.
    connect(Run.get(), &TFleetRun::AllFinished, this, [this] { Relay.After([this] { Finish(); }); });
    Run->Start();
    return true;
}

void TWindowSession::RequestStop()
{
    if (Run)
        Run->StopAll();
}

void TWindowSession::Finish()
{
    const TDeviceOutcome& outcome = Run->Outcome(0);
    // Where the search left the port: found there, or forgotten when no device answered.
    Job.Port = outcome.Facts.Port;
    const bool ok = outcome.Ok;
    Run.reset();
    if (VerdictAfterRun) {
        const std::function<void()> verdict = std::move(VerdictAfterRun);
        VerdictAfterRun = nullptr;
        verdict();
    }
    emit Ended(ok);
}
