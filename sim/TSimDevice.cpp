/*
 * Carries each frame from Handle, which records and counts it, through Answer, which applies the
 * configured faults, to Execute, which acts for whichever of the two programs is running. Faults
 * tested before Execute keep the frame from touching memory or switching programs; those tested
 * after it change only the reply. Pages, firmware and the running program outlast a session, while
 * NewSession restarts the handshake count.
 */
#include "TSimDevice.h"

#include "link/HexCodec.h"

namespace {

const QByteArray Cr("\r");
const QByteArray Esc("\x1b");
const QByteArray Reject(1, TSimDevice::RejectByte);

constexpr int PageHeaderBytes = 4;

} // namespace

TSimDevice::TSimDevice(const TSimOptions& options)
    : Options(options)
    , Chip(SimChipOf(options.ChipStatus))
    , BootLoader(options.StartInBootLoader || !options.FirmwareWhole)
    , Whole(options.FirmwareWhole)
    , FirmwareBytes(options.FirmwareContents)
{
    const QByteArray& flash = options.FlashContents;
    // Pages beyond the contents stay out of the map. With 528-byte pages, 1000 bytes fill page 0
    // and put 472 bytes in page 1, padded below with 56 bytes of FF.
    for (int page = 0; page < Chip.PageCount && qsizetype(page) * Chip.PageSize < flash.size(); ++page) {
        QByteArray bytes = flash.mid(qsizetype(page) * Chip.PageSize, Chip.PageSize);
        PageMap[page] = bytes.leftJustified(Chip.PageSize, char(0xFF));
    }
}

QByteArray TSimDevice::CommandOf(const QByteArray& text)
{
    // Whatever the payload, these frames share one count. A bare letter falls through to the same
    // key, so the handlers can always slice off one character.
    if (text.size() > 1 && (text[0] == 'W' || text[0] == 'w' || text[0] == 'r'))
        return text.left(1);
    return text;
}

int TSimDevice::FrameCount(const QByteArray& command) const
{
    const auto it = Counts.find(command);
    return it == Counts.end() ? 0 : it->second;
}

void TSimDevice::NewSession() { HandshakeTries = 0; }

TSimReply TSimDevice::Handle(const QByteArray& text, double timeMs)
{
    if (Options.KeepTrace)
        Frames.push_back({timeMs, text});
    const QByteArray command = CommandOf(text);
    // Counted before any fault is tested, so the first frame is number 1 and dropped frames count
    // too.
    const int count = ++Counts[command];
    ++TotalFrames;

    TSimReply reply = Answer(command, count, text);
    if (reply.HangUp)
        return reply;
    // Strays also surround an empty reply. When several strike one frame, later ones go outside:
    // a/b, then c/d around R give c a R b d.
    for (const TSimStray& stray : Options.Strays) {
        if (stray.At.Strikes(command, count))
            reply.Bytes = stray.Before + reply.Bytes + stray.After;
    }
    return reply;
}

TSimReply TSimDevice::Answer(const QByteArray& command, int count, const QByteArray& text)
{
    TSimReply reply;
    // TotalFrames already includes this frame: with a limit of 3, the fourth hangs up. A negative
    // limit turns the fault off.
    if (Options.HangUpAfterFrames >= 0 && TotalFrames > Options.HangUpAfterFrames) {
        reply.HangUp = true;
        return reply;
    }
    if (Options.PowerCut.Strikes(command, count)) {
        reply.HangUp = true;
        reply.PowerCut = true;
        return reply;
    }
    if (Options.SilentAfterFrames >= 0 && TotalFrames > Options.SilentAfterFrames)
        return reply;
    if (Options.Drop.Strikes(command, count))
        return reply;
    if (command == Options.RefuseCommand) {
        reply.Bytes = Esc;
        return reply;
    }
    if (Options.Nak.Strikes(command, count)) {
        reply.Bytes = Reject;
        return reply;
    }
    reply = Execute(command, text);
    if (command == Options.ExtraByteCommand && !reply.Bytes.isEmpty())
        reply.Bytes += Cr;
    if (Options.Late.Strikes(command, count))
        reply.DelayMs = Options.LateMs;
    // Execute has already run, so a write whose answer is lost is still stored.
    if (Options.LostAnswer.Strikes(command, count))
        reply.Bytes.clear();
    if (TotalFrames == Options.StallAfterFrames)
        reply.StallMs = Options.StallMs;
    return reply;
}

TSimReply TSimDevice::Execute(const QByteArray& command, const QByteArray& text)
{
    TSimReply reply;
    // Commands both programs know.
    if (command == "PFLASH") {
        reply.Bytes = Handshake();
    } else if (command == "B") {
        BootLoader = true;
        // The old image is gone from here on, and FirmwareWhole stays false until "X".
        Whole = false;
        FirmwareBytes.clear();
        reply.Bytes = Cr;
    } else if (command == "X") {
        // Told to leave, the boot loader takes the image it holds as whole.
        if (BootLoader && !Options.IgnoreLeave)
            Whole = true;
        // Cleared only after the test above, which needs to know whether the boot loader was
        // running.
        BootLoader = BootLoader && Options.IgnoreLeave;
    } else if (command == "n") {
        if (!BootLoader)
            reply.Bytes = "RZ_UNIT";
        else
            reply.Bytes = Options.IdentityAfterBoot.isEmpty() ? QByteArray("QLOADER") : Options.IdentityAfterBoot;
    } else if (BootLoader) {
        if (command == "L")
            reply.Bytes = QByteArray(reinterpret_cast<const char*>(Options.FuseLock.data()),
                                     qBound(0, Options.FuseLockBytes, int(Options.FuseLock.size())));
        else if (command == "W")
            reply.Bytes = WriteBlock(text);
        else
            reply.Bytes = Esc;
    } else {
        if (command == "c")
            reply.Bytes = BytesToHex(&Options.ChipStatus, 1);
        else if (command == "v")
            reply.Bytes = Options.Version;
        else if (command == "d")
            reply.Bytes = Options.Date;
        else if (command == "w")
            reply.Bytes = WritePage(text);
        else if (command == "r")
            reply.Bytes = ReadPage(text);
        else
            reply.Bytes = Esc;
    }
    return reply;
}

QByteArray TSimDevice::Handshake()
{
    // With HandshakeFromTry at 3, two tries stay unanswered, the third gets CR, and the count
    // starts over.
    if (++HandshakeTries < Options.HandshakeFromTry)
        return {};
    HandshakeTries = 0;
    return Cr;
}

QByteArray TSimDevice::WriteBlock(const QByteArray& text)
{
    QByteArray bytes;
    if (!HexToBytes(QByteArrayView(text).sliced(1), bytes) || bytes.size() != FirmwareBlockBytes + 1)
        return Reject;
    // The sum runs over all 70 bytes, check byte included; only the first 69 are stored. Blocks
    // carry no position, so a repeated block is appended again.
    if (SumBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size())) != 0)
        return Reject;
    FirmwareBytes.append(bytes.constData(), FirmwareBlockBytes);
    return Cr;
}

bool TSimDevice::DecodePageFrame(const QByteArray& text, int& page, QByteArray* data) const
{
    // The payload after the letter: the page header, then (for a write) the page.
    const QByteArrayView payload = QByteArrayView(text).sliced(1);
    constexpr qsizetype headerChars = 2 * PageHeaderBytes;
    QByteArray header;
    if (payload.size() < headerChars || !HexToBytes(payload.first(headerChars), header))
        return false;
    // Through uint8_t, bytes from 0x80 up don't turn negative. Header 01 02 02 10 gives page 258
    // and size 528.
    const auto byteAt = [&header](int i) { return int(uint8_t(header[i])); };
    page = byteAt(0) << 8 | byteAt(1);
    const int size = byteAt(2) << 8 | byteAt(3);
    if (size != Chip.PageSize || page >= Chip.PageCount)
        return false;
    if (!data)
        return payload.size() == headerChars;
    // For 528-byte pages, that is 8 + 1056 digits. The length is tested first, so a payload of the
    // wrong length is never decoded into data.
    return payload.size() == headerChars + 2 * qsizetype(size) && HexToBytes(payload.sliced(headerChars), *data);
}

QByteArray TSimDevice::WritePage(const QByteArray& text)
{
    int page = 0;
    // PageMap is touched only after the whole frame has decoded, so a rejected write leaves the
    // stored page as it was.
    if (!DecodePageFrame(text, page, &PageScratch))
        return Reject;
    // The page takes the decoded bytes; the buffer it held serves the next write.
    PageMap[page].swap(PageScratch);
    return Cr;
}

QByteArray TSimDevice::ReadPage(const QByteArray& text)
{
    int page = 0;
    if (!DecodePageFrame(text, page, nullptr))
        return Reject;
    // Looked up with find, so reading an unwritten page adds no entry to Pages(). The faults below
    // alter only this copy, never the stored page.
    const auto it = PageMap.find(page);
    QByteArray data = it == PageMap.end() ? QByteArray(Chip.PageSize, char(0xFF)) : it->second;
    if (page == Options.CorruptPage && (Options.CorruptAlways || !CorruptDone)) {
        CorruptDone = true;
        data[Chip.PageSize / 2] = char(data[Chip.PageSize / 2] ^ 0x01);
    }
    QByteArray hex = BytesToHex(data);
    if (page == Options.CorruptHexPage && !CorruptHexDone) {
        CorruptHexDone = true;
        hex[hex.size() / 2] = 'G';
    }
    return hex;
}
