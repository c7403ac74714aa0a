// The page writer on its own, over the simulated device: page numbers and
// sizes in the header, pages far into the chip, the erased fill of a short
// last page, and counts that 16-bit page numbers cannot reach.
#include <QtTest>

#include "PackageWriter.h"
#include "TSessionRig.h"
#include "link/Protocol.h"
#include "update/MediaUpdate.h"

class TstUpdatePages : public QObject {
    Q_OBJECT
private slots:
    void PagesFarIntoTheChip_data();
    void PagesFarIntoTheChip();
    void CountsBeyondSixteenBitsSendNothing();
};

void TstUpdatePages::PagesFarIntoTheChip_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("firstPage");
    QTest::addColumn<QByteArray>("header");  // of the first page, as hex digits
    QTest::addColumn<QByteArray>("nextHeader");
    QTest::newRow("page 258 of 1056") << 0xBC << 258 << QByteArray("01020420") << QByteArray("01030420");
    QTest::newRow("page 0 of 528") << 0xAC << 0 << QByteArray("00000210") << QByteArray("00010210");
}

void TstUpdatePages::PagesFarIntoTheChip()
{
    QFETCH(int, status);
    QFETCH(int, firstPage);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, nextHeader);
    TSimOptions options;
    options.ChipStatus = uint8_t(status);
    TSessionRig rig(options);
    QVERIFY(rig.Started);
    QVERIFY(rig.Session.Finder().EnsureConnected());
    const int pageSize = rig.Session.Finder().PageSize();
    QCOMPARE(pageSize, rig.Sim.PageSize());

    // Two pages from firstPage on; the image ends 10 bytes into the second.
    const QByteArray bytes = RandomImage((firstPage + 1) * pageSize + 10, 3);
    const VAR_ARRAY image(bytes.begin(), bytes.end());
    TMediaUpdate media(rig.Session.Link(), rig.Session.Finder().Device(), rig.View);
    QVERIFY(media.WriteMediaPages(image, uint16_t(firstPage), 2));

    const std::map<int, QByteArray> pages = rig.Sim.Pages();
    QCOMPARE(int(pages.size()), 2);
    QCOMPARE(pages.at(firstPage), bytes.mid(firstPage * pageSize, pageSize));
    QCOMPARE(pages.at(firstPage + 1), bytes.right(10) + QByteArray(pageSize - 10, char(0xFF)));
    QCOMPARE(rig.View.Position, 2);
    QCOMPARE(rig.View.ProgressMax, 3);

    QList<QByteArray> frames;  // command letter and header digits
    for (const TSimFrame& frame : rig.Sim.Trace())
        if (frame.Text.startsWith('w') || frame.Text.startsWith('r')) frames << frame.Text.left(9);
    QCOMPARE(frames, (QList<QByteArray>{"w" + header, "r" + header, "w" + nextHeader, "r" + nextHeader}));
    rig.Session.Finder().Disconnect();
}

void TstUpdatePages::CountsBeyondSixteenBitsSendNothing()
{
    TSessionRig rig(TSimOptions{});
    QVERIFY(rig.Started);
    QVERIFY(rig.Session.Finder().EnsureConnected());
    const VAR_ARRAY image(size_t(rig.Session.Finder().PageSize()), 0x5A);
    TMediaUpdate media(rig.Session.Link(), rig.Session.Finder().Device(), rig.View);

    QVERIFY(!media.WriteMediaPages(image, 65535, 2));
    QVERIFY(!media.WriteMediaPages(image, 0, MaxMediaPages + 1));
    QVERIFY(media.WriteMediaPages(image, 0, 0));  // nothing to write
    QVERIFY(rig.View.Lines.size() == 1);          // the found line only
    QCOMPARE(rig.Sim.FrameCount("w") + rig.Sim.FrameCount("r"), 0);
    rig.Session.Finder().Disconnect();
}

QTEST_GUILESS_MAIN(TstUpdatePages)
#include "tst_update_pages.moc"
