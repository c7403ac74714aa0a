#include "SimFiles.h"

#include <QList>

#include "link/HexCodec.h"

QByteArray FlashDumpBytes(const std::map<int, QByteArray>& pages, int pageSize, uint8_t status)
{
    QByteArray dump = "PAGESIZE " + QByteArray::number(pageSize) + " STATUS " + BytesToHex(&status, 1) + "\n";
    if (pages.empty())
        return dump;
    const int pageCount = pages.rbegin()->first + 1;
    const qsizetype start = dump.size();
    dump.append(QByteArray(qsizetype(pageCount) * pageSize, char(0xFF)));
    for (const auto& [page, data] : pages)
        dump.replace(start + qsizetype(page) * pageSize, data.size(), data);
    return dump;
}

bool ParseFlashDump(const QByteArray& dump, int& pageSize, uint8_t& status, QByteArray& image)
{
    const qsizetype end = dump.indexOf('\n');
    if (end < 0)
        return false;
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
    return image.size() % pageSize == 0;
}

QByteArray TraceText(const std::vector<TSimFrame>& frames)
{
    QByteArray text;
    for (const TSimFrame& frame : frames) {
        text += QByteArray::number(frame.TimeMs, 'f', 3) + ' ';
        for (const char c : frame.Text) {
            const auto byte = uint8_t(c);
            if (byte >= 0x20 && byte <= 0x7E && c != '\\')
                text += c;
            else
                text += "\\x" + BytesToHex(&byte, 1);
        }
        text += '\n';
    }
    return text;
}
