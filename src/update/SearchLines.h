#pragma once

#include <QCoreApplication>

#include "link/SearchReport.h"
#include "view/FailureCause.h"

class TOperatorView;

// The device search's lines in the log and its error box.
class TSearchLines : public TSearchReport {
    Q_DECLARE_TR_FUNCTIONS(TSearchLines)

public:
    explicit TSearchLines(TOperatorView& view)
        : View(view)
    {
    }

    // After a search that found no device, the log names what to do about
    // each port that is there but could not be opened (no permission, in
    // use), a line each, after the not-connected lines. The window's choice;
    // the command line says it on standard error itself.
    void SetPortHintsInLog(bool hints) { PortHintsInLog = hints; }

    void DeviceFound(const QString& port) override;
    void ChipNotInTable(const QString& port) override;
    void SearchStopped() override;
    void DeviceNotFound(const std::vector<TPassedPort>& passed) override;

private:
    void AddPortHints(const std::vector<TPassedPort>& passed);

    TOperatorView& View;
    bool PortHintsInLog = false;
};

// Why the search found no device: what kept it from the one port it tried,
// when it tried one; else no device answered.
TFailureCause NotFoundCause(const std::vector<TPassedPort>& passed);
