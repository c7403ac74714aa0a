/*
 * Shows a fixed copy of a device's log: the lines are joined once, when the dialog is made, so
 * later additions to the log do not appear. Copying reads the text back from the view.
 */
#include "app/TDeviceLogDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDeviceLogDialog::TDeviceLogDialog(const QString& label, const QStringList& log, QWidget* parent)
    : QDialog(parent)
    , Lines(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("deviceLog"));
    setWindowTitle(tr("The log of %1").arg(label));
    Lines->setReadOnly(true);
    Lines->setPlainText(log.join(QLatin1Char('\n')));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role keeps the dialog open after a click, so copying needs its own connection.
    QPushButton* copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copyLog"));
    connect(copy, &QPushButton::clicked, this, &TDeviceLogDialog::Copy);
    // Close carries the reject role, so it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lines);
    layout->addWidget(buttons);
    resize(640, 400);
}

QString TDeviceLogDialog::Text() const { return Lines->toPlainText(); }

void TDeviceLogDialog::Copy() { QGuiApplication::clipboard()->setText(Text()); }
