#include "package/TPackageFile.h"

#include "package/HexImageLoader.h"
#include "platform/RegularFile.h"

#include <cstring>

namespace {

using TState = TPackageFile::TState;

constexpr char SubByte = 0x1A; // ends the file for the image loader

} // namespace

bool TPackageFile::Read(const QString& path)
{
    QByteArray bytes;
    TState state = TState::ReadFailed;
    switch (ReadRegularFile(path, MaxBytes, bytes)) {
    case TRegularFileRead::Ready:
        state = TState::Ready;
        break;
    case TRegularFileRead::Missing:
        state = TState::Missing;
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
    // The lines as the image loader reads them, so that a header is found
    // here exactly where the loader would find it.
    Headers.clear();
    const char* const text = FileBytes.constData();
    const void* sub = FileBytes.isEmpty() ? nullptr : std::memchr(text, SubByte, size_t(FileBytes.size()));
    TextEnd = sub ? size_t(static_cast<const char*>(sub) - text) : size_t(FileBytes.size());

    THexLineReader reader(Text());
    std::string_view line;
    uint32_t number = 0;
    while (reader.HasLine() && reader.NextLine(line)) {
        ++number;
        if (IsSectionHeaderLine(line))
            Headers.push_back({ std::string(line.substr(1, line.size() - 2)), reader.Offset(), number });
    }
}

const TPackageFile::THeader* TPackageFile::FindHeader(std::string_view section) const
{
    for (const THeader& header : Headers)
        if (header.Name == section)
            return &header;
    return nullptr;
}

bool TPackageFile::HasSection(const QString& section) const
{
    const QByteArray name = section.toUtf8();
    return FindHeader(std::string_view(name.constData(), size_t(name.size()))) != nullptr;
}

QStringList TPackageFile::SectionNames() const
{
    QStringList names;
    for (const THeader& header : Headers) {
        const QString name = QString::fromUtf8(header.Name.data(), qsizetype(header.Name.size()));
        if (!names.contains(name)) names << name;
    }
    return names;
}
