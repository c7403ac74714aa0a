#include "package/TPackageFile.h"

#include "platform/RegularFile.h"

#include <cstring>

namespace {

using TState = TPackageFile::TState;

constexpr char SubByte = 0x1A; // ends the file for the image loader

// True when the raw line [begin, end) reads "[" section "]" once its CRs are dropped.
bool RawLineIsHeader(const char* begin, const char* end, std::string_view section)
{
    size_t matched = 0; // characters of "[section]" matched so far
    const size_t total = section.size() + 2;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\r')
            continue;
        if (matched == total)
            return false;
        const char expected = matched == 0 ? '[' : matched == total - 1 ? ']' : section[matched - 1];
        if (*p != expected)
            return false;
        ++matched;
    }
    return matched == total;
}

} // namespace

bool TPackageFile::Read(const QString& path)
{
    QByteArray bytes;
    TState state = TState::ReadFailed;
    switch (ReadRegularFile(path, MaxBytes, bytes)) {
    case TRegularFileRead::Ready:
        state = TState::Ready;
        break;
    case TRegularFileRead::CannotOpen:
        state = TState::CannotOpen;
        break;
    case TRegularFileRead::NotRegular:
        state = TState::NotRegular;
        break;
    case TRegularFileRead::ReadFailed:
        break;
    }
    SetBytes(path, bytes);
    FileState = state;
    return state == TState::Ready;
}

void TPackageFile::SetBytes(const QString& path, const QByteArray& bytes)
{
    FilePath = path;
    const bool fits = bytes.size() <= MaxBytes;
    FileBytes = fits ? bytes : QByteArray();
    FileState = fits ? TState::Ready : TState::ReadFailed;
    IndexHeaders();
}

void TPackageFile::IndexHeaders()
{
    // A header line starts with "[" (CRs before it are dropped from the line)
    // and, its CRs dropped, ends with "]". Record lines hold no "[", so the
    // search jumps from one candidate to the next; lines are counted by
    // their LFs up to each header.
    Headers.clear();
    const char* const text = FileBytes.constData();
    const void* sub = FileBytes.isEmpty() ? nullptr : std::memchr(text, SubByte, size_t(FileBytes.size()));
    TextEnd = sub ? size_t(static_cast<const char*>(sub) - text) : size_t(FileBytes.size());
    const char* const end = text + TextEnd;

    const char* counted = text; // lines before this are counted
    uint32_t line = 1; // the number of the line that holds `counted`
    const char* p = text;
    while (const void* found = std::memchr(p, '[', size_t(end - p))) {
        const char* bracket = static_cast<const char*>(found);
        const char* begin = bracket;
        while (begin > text && begin[-1] == '\r')
            --begin;
        const auto* lf = static_cast<const char*>(std::memchr(bracket, '\n', size_t(end - bracket)));
        const char* lineEnd = lf ? lf : end;
        p = lf ? lf + 1 : end;
        if (begin != text && begin[-1] != '\n')
            continue; // inside a line
        const char* last = lineEnd;
        while (last > bracket + 1 && last[-1] == '\r')
            --last;
        if (last - bracket < 2 || last[-1] != ']')
            continue;
        for (const char* q = counted; (q = static_cast<const char*>(std::memchr(q, '\n', size_t(begin - q))));
             ++q)
            ++line;
        counted = begin;
        Headers.push_back({ uint32_t(begin - text), uint32_t(p - text), line });
    }
}

const TPackageFile::THeader* TPackageFile::FindHeader(std::string_view section) const
{
    for (const THeader& header : Headers) {
        const char* begin = FileBytes.constData() + header.Begin;
        const char* end = FileBytes.constData() + header.Next;
        if (end > begin && end[-1] == '\n')
            --end;
        if (RawLineIsHeader(begin, end, section))
            return &header;
    }
    return nullptr;
}

bool TPackageFile::HasSection(const QString& section) const
{
    const QByteArray name = section.toUtf8();
    return FindHeader(std::string_view(name.constData(), size_t(name.size()))) != nullptr;
}
