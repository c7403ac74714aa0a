#include "app/UnhandledFailureBox.h"

#include <QApplication>
#include <QMessageBox>

#include "app/TMainForm.h"
#include "package/Package.h"

namespace {

TMainForm* MainForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TMainForm*>(widget))
            return form;
    return nullptr;
}

} // namespace

QString UnhandledFailureBoxText(const QString& what)
{
    return QCoreApplication::translate("UnhandledFailureBox",
        "Internal program error: %1.\nWork with the controller has stopped; the port is closed.")
        .arg(what);
}

void ShowUnhandledFailureBox(const QString& what)
{
    TMainForm* form = MainForm();
    const QString title = form ? form->windowTitle() : DefaultCaption();
    QMessageBox box(QMessageBox::Critical, title, UnhandledFailureBoxText(what), QMessageBox::Ok, form);
    box.setObjectName(QStringLiteral("UnhandledFailureBox"));
    box.exec();
}
