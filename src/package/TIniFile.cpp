#include "package/TIniFile.h"

#include "package/IntegerText.h"
#include "platform/TextConventions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>
#include <limits>

namespace {

// One line of the text: [Begin, End) holds its characters without the line end,
// Next is where the following line begins.
struct TTextLine {
    qsizetype Begin = 0;
    qsizetype End = 0;
    qsizetype Next = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A UTF-8 byte order mark in front of the first line is not part of it.
qsizetype FirstLineStart(const QByteArray& text)
{
    return text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

// A line ends at LF, and a CR just before the LF is not part of it; any
// other CR stays in the line, and a SUB ends nothing. The package's image
// text is split by other rules (THexLineReader: every CR dropped, a SUB ends
// the file): the images are read as a text file line by line, the
// description and the settings as INI files, and each keeps its own rules.
bool ReadLine(const QByteArray& text, qsizetype pos, TTextLine& line)
{
    if (pos >= text.size()) return false;
    const qsizetype lf = text.indexOf('\n', pos);
    qsizetype end = lf < 0 ? text.size() : lf;
    line.Begin = pos;
    line.Next = lf < 0 ? text.size() : lf + 1;
    if (end > pos && text.at(end - 1) == '\r') --end;
    line.End = end;
    return true;
}

// The bytes of [begin, end) without the blanks around them.
QByteArrayView Trimmed(const QByteArray& text, qsizetype begin, qsizetype end)
{
    while (begin < end && IsBlank(text.at(begin))) ++begin;
    while (end > begin && IsBlank(text.at(end - 1))) --end;
    return QByteArrayView(text.constData() + begin, end - begin);
}

// The position of c in [begin, end), or -1.
qsizetype IndexIn(const QByteArray& text, char c, qsizetype begin, qsizetype end)
{
    const void* found = std::memchr(text.constData() + begin, c, size_t(end - begin));
    return found ? static_cast<const char*>(found) - text.constData() : -1;
}

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
}

// The name of a section header line ("[Name]", blanks allowed around and
// inside the brackets), or false when the line is not a header.
bool SectionName(const QByteArray& text, const TTextLine& line, QByteArrayView& name)
{
    const QByteArrayView content = Trimmed(text, line.Begin, line.End);
    if (content.isEmpty() || content.front() != '[') return false;
    const qsizetype open = content.data() - text.constData() + 1;
    qsizetype close = IndexIn(text, ']', open, line.End);
    if (close < 0) close = line.End;
    name = Trimmed(text, open, close);
    return true;
}

// Where a section stands in the text: the line after its header, the start of
// the next section (or the end of the text), and the end of its last line that
// is not blank (where a new key goes).
struct TSectionSpan {
    bool Found = false;
    qsizetype BodyBegin = 0;
    qsizetype BodyEnd = 0;
    qsizetype InsertAt = 0;
};

TSectionSpan FindSection(const QByteArray& text, QByteArrayView section)
{
    TSectionSpan span;
    TTextLine line;
    QByteArrayView name;
    qsizetype pos = FirstLineStart(text);
    while (ReadLine(text, pos, line)) {
        pos = line.Next;
        const bool header = SectionName(text, line, name);
        if (span.Found) {
            if (header) {
                span.BodyEnd = line.Begin;
                return span;
            }
            if (!Trimmed(text, line.Begin, line.End).isEmpty()) span.InsertAt = line.Next;
        } else if (header && SameName(name, section)) {
            span.Found = true;
            span.BodyBegin = span.InsertAt = line.Next;
        }
    }
    span.BodyEnd = text.size();
    return span;
}

// The first key line of the section: its line, and its value without blanks.
bool FindKey(const QByteArray& text, const TSectionSpan& span, QByteArrayView key, TTextLine& found,
             QByteArrayView& value)
{
    TTextLine line;
    qsizetype pos = span.BodyBegin;
    while (pos < span.BodyEnd && ReadLine(text, pos, line)) {
        pos = line.Next;
        const QByteArrayView content = Trimmed(text, line.Begin, line.End);
        if (content.isEmpty() || content.front() == ';') continue;
        const qsizetype eq = IndexIn(text, '=', line.Begin, line.End);
        if (eq < 0) continue;
        if (!SameName(Trimmed(text, line.Begin, eq), key)) continue;
        found = line;
        value = Trimmed(text, eq + 1, line.End);
        return true;
    }
    return false;
}

bool FindValue(const QByteArray& text, QByteArrayView section, QByteArrayView key, QByteArrayView& value)
{
    const TSectionSpan span = FindSection(text, section);
    TTextLine line;
    return span.Found && FindKey(text, span, key, line, value);
}

// The line end the file already uses; a new file gets the platform's.
QByteArray LineEnd(const QByteArray& text)
{
    const qsizetype lf = text.indexOf('\n');
    if (lf > 0 && text.at(lf - 1) == '\r') return "\r\n";
    if (lf >= 0) return "\n";
    return NativeLineEnd();
}

// What ends the text's last line before a line is added behind it: nothing
// when it has its line end; an LF after a CR it ends with, so that the CR
// becomes part of the line end rather than of the last line's value.
QByteArray LastLineEnd(const QByteArray& text, const QByteArray& eol)
{
    if (text.isEmpty() || text.endsWith('\n')) return {};
    return text.endsWith('\r') ? QByteArray("\n") : eol;
}

}  // namespace

TIniFile::TIniFile(const QString& path) : FilePath(path)
{
    const QFileInfo info(path);
    if (!info.exists()) return;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        ReadFailed = true;
        return;
    }
    Bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Bytes.clear();
        ReadFailed = true;
    }
}

TIniFile TIniFile::FromBytes(const QByteArray& text)
{
    TIniFile ini;
    ini.Bytes = text;
    return ini;
}

QByteArray TIniFile::ReadBytes(const QByteArray& section, const QByteArray& key, const QByteArray& def) const
{
    QByteArrayView value;
    return FindValue(Bytes, section, key, value) ? value.toByteArray() : def;
}

QString TIniFile::ReadString(const QByteArray& section, const QByteArray& key, const QString& def) const
{
    QByteArrayView value;
    return FindValue(Bytes, section, key, value) ? DecodeText(value.toByteArray()) : def;
}

std::vector<TIniEntry> TIniFile::Entries() const
{
    std::vector<TIniEntry> entries;
    TTextLine line;
    QByteArrayView name;
    QByteArray section;
    int number = 0;
    qsizetype pos = FirstLineStart(Bytes);
    while (ReadLine(Bytes, pos, line)) {
        pos = line.Next;
        ++number;
        if (SectionName(Bytes, line, name)) {
            section = name.toByteArray();
            entries.push_back({ section, {}, {}, number, true });
            continue;
        }
        const QByteArrayView content = Trimmed(Bytes, line.Begin, line.End);
        if (content.isEmpty() || content.front() == ';')
            continue;
        const qsizetype eq = IndexIn(Bytes, '=', line.Begin, line.End);
        if (eq < 0)
            continue;
        entries.push_back({ section, Trimmed(Bytes, line.Begin, eq).toByteArray(),
            Trimmed(Bytes, eq + 1, line.End).toByteArray(), number, false });
    }
    return entries;
}

qint64 TIniFile::ReadInteger(const QByteArray& section, const QByteArray& key, qint64 def) const
{
    const QByteArray text = ReadBytes(section, key);
    int64_t value = 0;
    return ConvertInteger(std::string_view(text.constData(), size_t(text.size())), std::numeric_limits<qint64>::min(),
                          std::numeric_limits<qint64>::max(), value)
               ? qint64(value)
               : def;
}

void TIniFile::WriteString(const QByteArray& section, const QByteArray& key, const QString& value)
{
    // A line end inside the value would split the key's line.
    QByteArray bytes = value.toUtf8();
    bytes.replace('\r', QByteArray()).replace('\n', QByteArray());
    const QByteArray keyLine = key + '=' + bytes;
    const QByteArray eol = LineEnd(Bytes);

    const TSectionSpan span = FindSection(Bytes, section);
    if (!span.Found) {
        Bytes += LastLineEnd(Bytes, eol);
        Bytes += '[' + section + ']' + eol + keyLine + eol;
        return;
    }
    TTextLine line;
    QByteArrayView old;
    if (FindKey(Bytes, span, key, line, old)) {
        Bytes.replace(line.Begin, line.End - line.Begin, keyLine);
        return;
    }
    QByteArray insert = keyLine + eol;
    if (span.InsertAt == Bytes.size()) insert.prepend(LastLineEnd(Bytes, eol));
    Bytes.insert(span.InsertAt, insert);
}

void TIniFile::WriteInteger(const QByteArray& section, const QByteArray& key, qint64 value)
{
    WriteString(section, key, QString::number(value));
}

bool TIniFile::Save() const
{
    // Whatever the file holds was never read: replacing it would lose it.
    if (ReadFailed) return false;
    QSaveFile file(FilePath);
    // A folder that takes no new file may still hold a writable file, which is
    // then rewritten in place; a file that is not there is never made so.
    const QFileInfo existing(FilePath);
    file.setDirectWriteFallback(existing.isFile() && existing.isWritable());
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(Bytes) != Bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return DecodeWindows1251(bytes);
}
