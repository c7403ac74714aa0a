/*
 * Builds the bytes of the simulator's dump, trace and state files, and parses dumps and states
 * back. A state is a firmware block followed by a complete flash dump, so SimStateBytes ends with
 * FlashDumpBytes and ParseSimState hands its tail to ParseFlashDump; a change to the dump format
 * changes both. LoadSimState adds the file access and the page size check, and touches the options
 * only once everything has passed.
 */
#include "SimFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include "SimChip.h"
#include "link/HexCodec.h"

QByteArray FlashDumpBytes(const std::map<int, QByteArray>& pages, int pageSize, uint8_t status)
{
    QByteArray dump = "PAGESIZE " + QByteArray::number(pageSize) + " STATUS " + BytesToHex(&status, 1) + "\n";
    if (pages.empty())
        return dump;
    // The map is ordered by page number, so its last key is the highest page: keys 0 and 3 give 4
    // pages, with 1 and 2 left as FF.
    const int pageCount = pages.rbegin()->first + 1;
    const qsizetype start = dump.size();
    dump.append(QByteArray(qsizetype(pageCount) * pageSize, char(0xFF)));
    for (const auto& [page, data] : pages)
        dump.replace(start + qsizetype(page) * pageSize, data.size(), data);
    return dump;
}

// The output arguments may already be changed when this returns false, so use them only after
// true.
bool ParseFlashDump(const QByteArray& dump, int& pageSize, uint8_t& status, QByteArray& image)
{
    const qsizetype end = dump.indexOf('\n');
    if (end < 0)
        return false;
    // Exactly four words parted by single spaces: a doubled space yields an empty fifth word and
    // the header is refused.
    const QList<QByteArray> words = dump.left(end).split(' ');
    if (words.size() != 4 || words[0] != "PAGESIZE" || words[2] != "STATUS")
        return false;
    bool sizeOk = false;
    bool statusOk = false;
    pageSize = words[1].toInt(&sizeOk);
    const uint value = words[3].toUInt(&statusOk, 16);
    if (!sizeOk || !statusOk || pageSize <= 0 || value > 0xFF)
        return false;
    status = uint8_t(value);
    image = dump.mid(end + 1);
    // A header line alone leaves an empty image, which passes as zero pages.
    return image.size() % pageSize == 0;
}

QByteArray TraceText(const std::vector<TSimFrame>& frames)
{
    QByteArray text;
    for (const TSimFrame& frame : frames) {
        text += QByteArray::number(frame.TimeMs, 'f', 3) + ' ';
        for (const char c : frame.Text) {
            const auto byte = uint8_t(c);
            // Escaping the backslash keeps a literal \x07 in the text distinct from an escaped
            // byte 7, and escaping LF keeps each frame on one line.
            if (byte >= 0x20 && byte <= 0x7E && c != '\\')
                text += c;
            else
                text += "\\x" + BytesToHex(&byte, 1);
        }
        text += '\n';
    }
    return text;
}

namespace {
const QByteArray StateHeader = "TALYN-SIM STATE 1\n";
}

QByteArray SimStateBytes(const QByteArray& firmware, bool firmwareWhole,
    const std::map<int, QByteArray>& pages, int pageSize, uint8_t status)
{
    return StateHeader + "FIRMWARE " + QByteArray::number(firmware.size())
        + (firmwareWhole ? " WHOLE\n" : " BROKEN\n") + firmware + FlashDumpBytes(pages, pageSize, status);
}

bool ParseSimState(const QByteArray& bytes, TSimState& state)
{
    if (!bytes.startsWith(StateHeader))
        return false;
    const qsizetype lineStart = StateHeader.size();
    const qsizetype lineEnd = bytes.indexOf('\n', lineStart);
    if (lineEnd < 0)
        return false;
    const QList<QByteArray> words = bytes.mid(lineStart, lineEnd - lineStart).split(' ');
    if (words.size() != 3 || words[0] != "FIRMWARE" || (words[2] != "WHOLE" && words[2] != "BROKEN"))
        return false;
    bool ok = false;
    const qsizetype size = words[1].toLongLong(&ok);
    // The firmware may itself contain LF, so its end is found by this count alone; the count must
    // fit in what follows the line.
    if (!ok || size < 0 || size > bytes.size() - lineEnd - 1)
        return false;
    state.Firmware = bytes.mid(lineEnd + 1, size);
    state.FirmwareWhole = words[2] == "WHOLE";
    // The firmware fields are already set at this point, so a bad dump leaves the state half
    // filled.
    return ParseFlashDump(bytes.mid(lineEnd + 1 + size), state.PageSize, state.Status, state.Flash);
}

bool LoadSimState(const QString& path, TSimOptions& options, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = CannotReadText(path, file.errorString());
        return false;
    }
    TSimState state;
    if (!ParseSimState(file.readAll(), state)) {
        error = QCoreApplication::translate("SimFiles", "%1 is not a device state written by --state")
                    .arg(path);
        return false;
    }
    // The expected size comes from the options' chip status, which must therefore be set before
    // this call.
    const int pageSize = SimChipOf(options.ChipStatus).PageSize;
    if (state.PageSize != pageSize) {
        error = OtherPageSizeText(path, state.PageSize, pageSize);
        return false;
    }
    options.FirmwareContents = state.Firmware;
    options.FirmwareWhole = state.FirmwareWhole;
    options.FlashContents = state.Flash;
    return true;
}

QString CannotReadText(const QString& path, const QString& why)
{
    return QCoreApplication::translate("SimFiles", "cannot read %1: %2").arg(path, why);
}

QString OtherPageSizeText(const QString& path, int filePageSize, int chipPageSize)
{
    return QCoreApplication::translate("SimFiles", "%1 holds pages of %2 bytes, the chip's are %3")
        .arg(path, QString::number(filePageSize), QString::number(chipPageSize));
}
