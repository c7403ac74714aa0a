/*
 * Brings the first count media pages of a device in line with an image: each page is read, and
 * rewritten only if it differs. Rewriting goes through TMediaUpdate one page per call, behind a
 * view wrapper that lets its log lines out but keeps its progress calls off the shared bar. The
 * finder must already give a positive page size, or the sync returns false before any page is
 * read.
 */
#include "update/MediaSync.h"

#include "link/TDeviceFinder.h"
#include "update/MediaPageReader.h"
#include "update/MediaUpdate.h"
#include "update/UpdateConstants.h"
#include "view/TOperatorView.h"

namespace {

// Passes everything on but the progress bar: the page writer sets up a bar
// of its own for each page it is given, and here one bar counts them all.
class TLinesOnlyView : public TOperatorView {
public:
    explicit TLinesOnlyView(TOperatorView& inner) : Inner(inner) {}
    void AddLine(const QString& line) override { Inner.AddLine(line); }
    void ClearLog() override { Inner.ClearLog(); }
    void SetProgressMaximum(int) override {}
    // Kept here so that the inner writer reads back the position it set while the real bar stays
    // where it is.
    void SetProgressPosition(int position) override { Position = position; }
    int ProgressPosition() const override { return Position; }
    void ShowErrorBox(const QString& text) override { Inner.ShowErrorBox(text); }
    void SetCaption(const QString& caption) override { Inner.SetCaption(caption); }
    bool CommandEnabled(int command) const override { return Inner.CommandEnabled(command); }
    void SetCommandEnabled(int command, bool enabled) override { Inner.SetCommandEnabled(command, enabled); }

private:
    TOperatorView& Inner;
    int Position = 0;
};

}  // namespace

bool TMediaSync::SyncMediaPages(const VAR_ARRAY& image, int count)
{
    const int pageSize = Finder.PageSize();
    View.SetProgressPosition(0);
    View.DescribeProgress(QStringLiteral("pages"), pageSize);
    View.SetProgressMaximum(count + 1);
    if (count < 0 || count > MaxMediaPages || pageSize <= 0) return false;

    TLinesOnlyView linesOnly(View);
    TMediaUpdate writer(Link, Finder, linesOnly);
    TMediaPageReader reader(Link, pageSize);
    for (int p = 0; p < count; ++p) {
        if (!reader.ReadOrAbort(p)) return false;
        // The tally is not reset per call, so a later call on the same object adds to it.
        if (reader.Equals(image, p))
            ++UnchangedPages;
        else if (!writer.WriteMediaPages(image, uint16_t(p), 1))
            return false;
        View.StepProgress();
    }
    return true;
}
