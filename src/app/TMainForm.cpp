#include "TMainForm.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/TLanguageSwitch.h"
#include "package/SettingsLocation.h"
#include "package/TSettings.h"
#include "platform/PathNames.h"

namespace {

const int ToolBarHeight = 29;
const int BevelHeight = 2;
const int ProgressHeight = 22;
const int ToolIconSize = 16;

}  // namespace

void SplitLastName(const QString& lastName, QString* folder, QString* fileName)
{
    // The name may have been saved on Windows or on this system.
    const qsizetype nameStart = WindowsFileNameStart(lastName);
    *folder = lastName.left(nameStart);
    *fileName = lastName.mid(nameStart);
}

TMainForm::TMainForm(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent),
      UpdateSession(*this),
      SettingsFile(settingsPath.isEmpty() ? ChooseSettingsPath(QCoreApplication::applicationFilePath())
                                          : settingsPath)
{
    BuildControls();
    FormCreate();
    connect(&UpdateSession, &TWindowSession::UpdateRefused, this, [this] { ToolFullFlash->setEnabled(false); });
    // Key presses reach the window before its controls, so Esc can stop a
    // running operation whichever control has the focus.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm() { qApp->removeEventFilter(this); }

// ---------------------------------------------------------------------------
// The controls

namespace {

// The tool bar as the window shows it: fixed in place, and no context menu
// that could hide it.
QToolBar* MakeToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(ToolBarHeight);
    bar->setIconSize(QSize(ToolIconSize, ToolIconSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->toggleViewAction()->setEnabled(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    return bar;
}

QFrame* MakeBevel(QWidget* parent)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName("Bevel1");
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(BevelHeight);
    return bevel;
}

// The log, read-only, in its group box.
QPlainTextEdit* MakeLog(QGroupBox* group)
{
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    auto* log = new QPlainTextEdit(group);
    log->setObjectName("Memo");
    log->setReadOnly(true);
    log->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Lines stay whole; one wider than the log brings up a horizontal scroll bar.
    log->setLineWrapMode(QPlainTextEdit::NoWrap);
    log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log->setUndoRedoEnabled(false);
    groupLayout->addWidget(log);
    return log;
}

QProgressBar* MakeProgress(QWidget* parent)
{
    auto* progress = new QProgressBar(parent);
    progress->setObjectName("Progress");
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->setTextVisible(false);
    progress->setFixedHeight(ProgressHeight);
    return progress;
}

QFileDialog* MakeOpenDialog(QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, TMainForm::tr("Choose the firmware file for the ZELTORN"));
    dialog->setObjectName("OpenDialog");
    dialog->setNameFilter(TMainForm::tr("ZELTORN LITE firmware files (*.fwp)"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);  // the chosen file need not exist
    dialog->setSizeGripEnabled(true);
    return dialog;
}

}  // namespace

void TMainForm::BuildControls()
{
    setObjectName("MainForm");
    setWindowTitle(DefaultCaption());
    // System menu, minimise and close; no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    ToolBar1 = MakeToolBar(this);
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    QStyle* st = style();
    AddToolSeparator("ToolButton1", 8);
    ToolOpen = AddToolButton("ToolOpen", st->standardIcon(QStyle::SP_DialogOpenButton),
        tr("Open a Talyn firmware update file"), &TMainForm::ToolOpenClick);
    AddToolSeparator("ToolButton4", 10);
    ToolInfo = AddToolButton("ToolInfo", st->standardIcon(QStyle::SP_FileDialogInfoView),
        tr("Read the information of the connected device"), &TMainForm::ToolInfoClick);
    ToolInfo->setVisible(false);  // shown by FormCreate
    AddToolSeparator("ToolButton2", 8);
    ToolFullFlash = AddToolButton("ToolFullFlash", st->standardIcon(QStyle::SP_ArrowDown),
        tr("Start the \"firmware\" update"), &TMainForm::ToolFullFlashClick);
    ToolFullFlash->setEnabled(false);  // enabled while a package is open
    AddToolSeparator("ToolButton5", 8);
    ToolButton3 = AddToolButton("ToolButton3", st->standardIcon(QStyle::SP_ArrowUp),
        tr("Update the firmware only"), &TMainForm::ToolButton3Click);
    ToolButton3->setVisible(false);  // nothing shows or enables it
    ToolButton3->setEnabled(false);
    AddLanguageSwitch(*ToolBar1, SettingsFile);

    auto* central = new QWidget(this);
    central->setObjectName("ClientArea");
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Bevel1 = MakeBevel(central);
    layout->addWidget(Bevel1);
    GroupBox1 = new QGroupBox(tr(" Firmware information "), central);
    GroupBox1->setObjectName("GroupBox1");
    Memo = MakeLog(GroupBox1);
    layout->addWidget(GroupBox1, 1);
    Progress = MakeProgress(central);
    layout->addWidget(Progress);
    setCentralWidget(central);
    setAcceptDrops(true);

    FileDialog = MakeOpenDialog(this);
    resize(DesignClientWidth, DesignClientHeight);
    move(DesignLeft, DesignTop);
}

QAction* TMainForm::AddToolButton(const char* name, const QIcon& icon, const QString& hint,
                                  void (TMainForm::*click)())
{
    auto* action = new QAction(icon, QString(), this);
    action->setObjectName(name);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, click);
    ToolBar1->addAction(action);
    if (QWidget* button = ToolBar1->widgetForAction(action))
        button->setObjectName(name);
    return action;
}

void TMainForm::AddToolSeparator(const char* name, int width)
{
    // A blank gap of the given width between two buttons.
    auto* gap = new QWidget(ToolBar1);
    gap->setObjectName(name);
    gap->setFixedWidth(width);
    ToolBar1->addWidget(gap);
}

std::array<QAction*, 3> TMainForm::LockedCommands() const { return {ToolOpen, ToolInfo, ToolFullFlash}; }

// ---------------------------------------------------------------------------
// Start-up, placement and close

void TMainForm::FormCreate()
{
    // The window cannot be made smaller than it is when created.
    setMinimumSize(size());
    // A settings file that cannot be read leaves every default as it is.
    ApplySettings();
}

void TMainForm::ApplySettings()
{
    const TSettings settings(SettingsFile);
    move(settings.Left(x()), y());
    move(x(), settings.Top(y()));
    SetOuterSize(settings.Width(OuterSize().width()), OuterSize().height());
    SetOuterSize(OuterSize().width(), settings.Height(OuterSize().height()));
    UpdateSession.SetBaudRate(settings.Baud(UpdateSession.BaudRate()));
    UpdateSession.SetPortName(settings.Port());
    PresetOpenDialog(settings.LastName());
    ToolInfo->setVisible(true);
    ToolFullFlash->setVisible(true);
}

void TMainForm::PresetOpenDialog(const QString& lastName)
{
    QString folder;
    QString fileName;
    if (lastName.isEmpty())
        folder = QCoreApplication::applicationDirPath() + "/FLASH";
    else
        SplitLastName(lastName, &folder, &fileName);
    // A folder that does not exist leaves the dialog in the current folder.
    if (!folder.isEmpty())
        FileDialog->setDirectory(folder);
    if (!fileName.isEmpty())
        FileDialog->selectFile(fileName);
}

QSize TMainForm::OuterSize() const { return size() + QSize(FrameWidth, FrameHeight); }

QRect TMainForm::NormalBounds() const
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return QRect(pos(), OuterSize());
    // Maximised (by the window manager: the title bar has no such button) or
    // full screen: the bounds the window had before, and will have again.
    // normalGeometry() is the client area; the frame's place around it is
    // taken to be what it is now.
    const QRect normal = normalGeometry();
    if (!normal.isValid())
        return QRect(pos(), OuterSize());
    return QRect(normal.topLeft() - (geometry().topLeft() - pos()), normal.size() + QSize(FrameWidth, FrameHeight));
}

void TMainForm::SetOuterSize(int width, int height) { resize(width - FrameWidth, height - FrameHeight); }

void TMainForm::CentreOnDesktop()
{
    // The desktop spans every monitor.
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect desktop = primary->virtualGeometry();
    resize(size().expandedTo(minimumSize()));
    QSize outer = OuterSize();
    QPoint place(std::max(0, (desktop.width() - outer.width()) / 2), std::max(0, (desktop.height() - outer.height()) / 2));

    // The window opens on the screen under its centre, and never larger than
    // what that screen leaves free (bounds saved on a larger screen, or a
    // maximised size), nor outside it. On a screen smaller than the design the
    // minimum size gives way.
    const QScreen* screen = QGuiApplication::screenAt(QRect(place, outer).center());
    const QRect room = (screen ? screen : primary)->availableGeometry();
    if (room.width() > FrameWidth && room.height() > FrameHeight) {
        const QSize frame(FrameWidth, FrameHeight);
        setMinimumSize(minimumSize().boundedTo(room.size() - frame));
        SetOuterSize(std::min(outer.width(), room.width()), std::min(outer.height(), room.height()));
        outer = OuterSize();
        place.setX(std::max(room.left(), std::min(place.x(), room.left() + room.width() - outer.width())));
        place.setY(std::max(room.top(), std::min(place.y(), room.top() + room.height() - outer.height())));
    }
    move(place);
}

void TMainForm::showEvent(QShowEvent* event)
{
    if (!Placed) {
        Placed = true;
        CentreOnDesktop();
    }
    QMainWindow::showEvent(event);
}

bool TMainForm::OpenPackage(const QString& path)
{
    setWindowTitle(DefaultCaption());
    ToolFullFlash->setEnabled(false);
    if (!UpdateSession.OpenPackage(path))
        return false;
    ToolFullFlash->setEnabled(true);
    setWindowTitle(PackageCaption(UpdateSession.Package()));
    return true;
}

void TMainForm::ShowAndOpen(const QStringList& packages)
{
    show();
    if (packages.isEmpty())
        return;
    raise();
    activateWindow();
    OpenPackage(packages.first());
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Refused while a command runs (its search, its lock, its report). The
    // port is open only while a command runs, so there is nothing to release.
    if (UpdateSession.Occupied()) {
        event->ignore();
        return;
    }
    event->accept();
    // The user's configuration folder may not be there yet. The window
    // closes even when its settings cannot be saved.
    QDir().mkpath(QFileInfo(SettingsFile).absolutePath());
    const QRect bounds = NormalBounds();
    TSettings(SettingsFile).WriteState(bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                                       UpdateSession.PortName());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        UpdateSession.Occupied()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            UpdateSession.RequestStop();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// A package dropped on the window

QString TMainForm::DraggedFile(const QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

bool TMainForm::TakesDrop(const QDropEvent* event) const
{
    return !UpdateSession.Occupied() && !DraggedFile(event).isEmpty();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TMainForm::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrop(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    if (!TakesDrop(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OpenPackage(DraggedFile(event));
}

// ---------------------------------------------------------------------------
// Toolbar commands. While a command runs, a click that slips through is
// refused.

void TMainForm::ToolOpenClick()
{
    if (UpdateSession.Occupied())
        return;
    if (FileDialog->exec() != QDialog::Accepted)
        return;
    const QStringList files = FileDialog->selectedFiles();
    if (!files.isEmpty())
        OpenPackage(files.first());
}

void TMainForm::ToolInfoClick() { UpdateSession.Start(TCommand::Info); }

void TMainForm::ToolFullFlashClick() { UpdateSession.Start(TCommand::Update); }

void TMainForm::ToolButton3Click() { UpdateSession.Start(TCommand::Firmware); }

// ---------------------------------------------------------------------------
// Reporting

void TMainForm::AddLine(const QString& line)
{
    QTextCursor cursor(Memo->document());
    cursor.movePosition(QTextCursor::End);
    if (LineCount > 0)
        cursor.insertBlock();
    cursor.insertText(line);
    ++LineCount;
    QScrollBar* bar = Memo->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void TMainForm::ClearLog()
{
    Memo->clear();
    LineCount = 0;
}

void TMainForm::BeginProgress(const QString&, int, int maximum)
{
    Progress->setValue(0);
    Progress->setMaximum(maximum);
}

void TMainForm::ShowProgress(int position, int maximum)
{
    Progress->setMaximum(maximum);
    Progress->setValue(position);
}

void TMainForm::ShowBusy() { LockControls(); }

void TMainForm::ShowIdle()
{
    UnlockControls();
    Progress->setValue(0);
}

void TMainForm::LockControls()
{
    if (Locked)
        return;  // the states kept by the first lock stay
    const std::array<QAction*, 3> commands = LockedCommands();
    for (size_t i = 0; i < commands.size(); ++i) {
        SavedEnabled[i] = commands[i]->isEnabled();
        commands[i]->setEnabled(false);
    }
    Locked = true;
}

void TMainForm::UnlockControls()
{
    if (!Locked)
        return;
    const std::array<QAction*, 3> commands = LockedCommands();
    for (size_t i = 0; i < commands.size(); ++i)
        commands[i]->setEnabled(SavedEnabled[i]);
    Locked = false;
}

void TMainForm::ShowErrorBox(const QString& text) { ShowMessageBox(text, QMessageBox::Critical, QMessageBox::Ok); }

int TMainForm::ShowMessageBox(const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    // A child of the window: shown modally, centred over it.
    QMessageBox box(icon, windowTitle(), QString(text).replace(QChar('\r'), QChar('\n')), buttons, this);
    box.setObjectName("MessageBox");
    return box.exec();
}
