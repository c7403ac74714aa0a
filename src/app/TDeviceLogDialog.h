#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

// A device's log, read-only, with a button that copies it whole.
class TDeviceLogDialog : public QDialog {
    Q_OBJECT
public:
    TDeviceLogDialog(const QString& label, const QStringList& log, QWidget* parent = nullptr);

    QString Text() const;
    // Puts the whole log on the clipboard.
    void Copy();

private:
    QPlainTextEdit* Lines;
};
