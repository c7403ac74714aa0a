#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

#include "app/TWindowSession.h"
#include "view/TOperatorView.h"

class QAction;
class QFileDialog;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QToolBar;
class QToolButton;

// The program's only window: the toolbar with Open, Info and the full update,
// the log, the progress bar and the open dialog. It is the view of the update
// session, whose commands run on a thread of their own (TWindowSession) and
// report here through queued calls; the window's thread only shows.
//
// Sizes: Qt places a window by its outer (frame) position but sizes it by its
// client area, and the frame a window manager draws is known only after the
// window is mapped, if at all. The window therefore counts its outer size as
// the client area plus the frame of the original design (8 x 34 pixels, a
// 422 x 323 window around a 414 x 289 client area), the same way when it reads
// the settings file and when it writes it, so the stored size round-trips.
class TMainForm : public QMainWindow, public TOperatorView {
    Q_OBJECT
public:
    static constexpr int DesignClientWidth = 414;
    static constexpr int DesignClientHeight = 289;
    static constexpr int FrameWidth = 8;    // outer width minus client width
    static constexpr int FrameHeight = 34;  // outer height minus client height
    static constexpr int DesignLeft = 461;
    static constexpr int DesignTop = 265;

    // settingsPath empty: where ChooseSettingsPath puts it for this program.
    explicit TMainForm(const QString& settingsPath = QString(), QWidget* parent = nullptr);
    ~TMainForm() override;

    TWindowSession& Session() { return UpdateSession; }
    const QString& SettingsPath() const { return SettingsFile; }

    // Opens a package as Open does: the caption names it and the full update
    // is enabled once its description was read; the default caption and the
    // full update disabled otherwise.
    bool OpenPackage(const QString& path);

    // Start-up: shows the window and, when packages were named on the command
    // line, brings it to the front and opens the first; the rest are ignored.
    void ShowAndOpen(const QStringList& packages);

    // Outer size as the settings file stores it.
    QSize OuterSize() const;
    void SetOuterSize(int width, int height);
    // The outer position and size the settings file keeps at close: the
    // window's own, or those it had before it was maximised.
    QRect NormalBounds() const;

    // The modal message box, titled with the window's current caption and
    // centred on the window; every CR in the text starts a new line.
    int ShowMessageBox(const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons);

    QFileDialog* OpenDialog() const { return FileDialog; }

    // TOperatorView
    void AddLine(const QString& line) override;
    void ClearLog() override;
    void BeginProgress(const QString& unit, int bytesPerStep, int maximum) override;
    void ShowProgress(int position, int maximum) override;
    void ShowErrorBox(const QString& text) override;
    // Busy locks the toolbar's commands; idle unlocks them and sets the bar
    // back to 0.
    void ShowBusy() override;
    void ShowIdle() override;

    // The toolbar's lock: Open, Info and the full update are disabled, and
    // their states before are kept; unlocking gives them back. A second lock
    // while locked changes nothing; one unlock undoes it.
    void LockControls();
    void UnlockControls();

public slots:
    void ToolOpenClick();
    void ToolInfoClick();
    void ToolFullFlashClick();
    void ToolButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A package file dropped from a file manager opens as Open would open it;
    // refused, like every command, while an operation or a device search runs.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    QAction* AddToolButton(const char* name, const QIcon& icon, const QString& hint, void (TMainForm::*click)());
    void AddToolSeparator(const char* name, int width);
    void FormCreate();
    void ApplySettings();
    void PresetOpenDialog(const QString& lastName);
    void CentreOnDesktop();
    // The commands the toolbar's lock disables: Open, Info, the full update.
    std::array<QAction*, 3> LockedCommands() const;
    // The local file a drag carries (the first one), or empty.
    static QString DraggedFile(const QDropEvent* event);
    bool TakesDrop(const QDropEvent* event) const;

    TWindowSession UpdateSession;
    QString SettingsFile;

    QToolBar* ToolBar1 = nullptr;
    QAction* ToolOpen = nullptr;
    QAction* ToolInfo = nullptr;
    QAction* ToolFullFlash = nullptr;
    QAction* ToolButton3 = nullptr;
    QFrame* Bevel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QProgressBar* Progress = nullptr;
    QFileDialog* FileDialog = nullptr;

    std::array<bool, 3> SavedEnabled{};  // the locked commands' states before the lock
    bool Locked = false;
    int LineCount = 0;  // lines appended since the log was last cleared
    bool Placed = false;  // centred at the first showing
};

// Splits the dialog preset LAST_NAME into the folder (up to and including the
// last "\", ":" or "/") and the file name after it.
void SplitLastName(const QString& lastName, QString* folder, QString* fileName);
