// A screen drawn by the renderer at scale 1 is the picture of the window's
// screen panel showing the same screen (the neighbour previews aside: the
// screens here have no upper or lower neighbour).
#include "EditorTestSupport.h"

#include "controls/TImage.h"
#include "level/ItemKind.h"
#include "render/ScreenPainter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace pimo;
using namespace pimo::test;

class ScreenRenderTest : public QObject {
    Q_OBJECT
  private slots:
    void scaleOneIsThePanel_data() {
        QTest::addColumn<QByteArray>("screen");
        QTest::addColumn<bool>("pictures");
        // Walls in three colours; player, victim (stretched), lamp, bat,
        // spider, snake; the water bar under a snake and a raft.
        QTest::newRow("walls and creatures")
            << QByteArray("0200a3Q3g2K45o0A8A3a25b69c6Dd3He3Lf7HhHHfI5s00") << true;
        // Moth, barrier, doors and keys of three colours, medikit, scorpion,
        // blinking barrier, grenade, an "l" wall entry (white) and a letter
        // that names no kind (a placeholder).
        QTest::newRow("every other kind")
            << QByteArray("0003d0Wi4E4En0Wg21i25j27k2Am2Bn2Do2Ep2Gq2Hr2Ju2Kt2Ml2Pv2S") << true;
        // A row without a colour (black walls), items cut by the panel's
        // right and bottom edges.
        QTest::newRow("edges and a row without colour")
            << QByteArray("0000`2Uk0U1e0Wa1Wg6Vb8Wd2WaI2s00") << true;
        // No picture folder: every item is the window's placeholder.
        QTest::newRow("placeholders")
            << QByteArray("0000c0Wk0Wd0Wa22b24c26d28e2Af2Cg82h8Ai8Cj8Ek8Gm8Hn8Io8Jp8Kq8Lr8Mt8Nu8O")
            << false;
    }

    void scaleOneIsThePanel() {
        QFETCH(QByteArray, screen);
        QFETCH(bool, pictures);
        WorkFolder folder(pictures);
        EditorUnderTest editor;
        ui::TPimoEditor& form = *editor.Form;
        form.LoadScreen(screen.toStdString());
        for (std::size_t i = 1; i < form.PreviewShapes.size(); ++i)
            QVERIFY(form.PreviewShapes[i] == nullptr);

        render::ScreenPainter painter(folder.Path(QStringLiteral("Pic")));
        const QImage rendered = painter.Render(screen.toStdString(), 1.0);
        const QImage panel = GrabPanel(form);
        const int differing = DifferingPixels(rendered, panel);
        if (differing != 0) {
            rendered.save(QDir::temp().filePath(QStringLiteral("render-rendered.png")));
            panel.save(QDir::temp().filePath(QStringLiteral("render-panel.png")));
        }
        QCOMPARE(differing, 0);
        QCOMPARE(painter.MissingPictures().isEmpty(), pictures);
    }

    void aScaledScreenHasTheScaledSize() {
        WorkFolder folder;
        render::ScreenPainter painter(folder.Path(QStringLiteral("Pic")));
        QCOMPARE(painter.Render("0000", 0.5).size(), QSize(640, 360));
        QCOMPARE(painter.Render("0000", 0.125).size(), QSize(160, 90));
        QCOMPARE(painter.Render("0000", 0.3).size(), QSize(384, 216));
        // Pixels of a wall and of the black panel survive a scale of 2.
        const QImage big = painter.Render("0000cWk0Wd0W", 2.0);
        QCOMPARE(big.size(), QSize(2560, 1440));
        QCOMPARE(QColor(big.pixel(100, 300)), QColor(0x54, 0x55, 0xED));
        QCOMPARE(QColor(big.pixel(100, 100)), QColor(Qt::black));
    }

    // A picture far larger than any item's is not read (twenty names linked
    // to one such file would fill the memory), nor is a damaged one; both
    // are missing pictures, drawn as placeholders, without the decoder's
    // own notices.
    void hugeAndDamagedPicturesAreMissingQuietly() {
        QTemporaryDir folder;
        QImage huge(1100, 40, QImage::Format_RGB32);
        huge.fill(Qt::red);
        QVERIFY(huge.save(folder.filePath(QStringLiteral("Spider.png"))));
        QFile bat(QStringLiteral(PIMO_SOURCE_DIR "/Pic/Bat.png"));
        QVERIFY(bat.open(QIODevice::ReadOnly));
        QFile cut(folder.filePath(QStringLiteral("Bat.png")));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(bat.readAll().left(100));
        cut.close();
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("Spider.png")),
                            folder.filePath(QStringLiteral("Snake.png"))));

        // Neither Qt's messages nor the decoder's own lines on stderr.
        static int notices = 0;
        notices = 0;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { ++notices; });
        QTemporaryFile errors;
        QVERIFY(errors.open());
        std::fflush(stderr);
        const int savedStderr = ::dup(2);
        ::dup2(errors.handle(), 2);
        render::ScreenPainter painter(folder.path());
        const bool spider = painter.PictureOf(ikSpider).isNull();
        const bool snake = painter.PictureOf(ikSnake).isNull();
        const bool batMissing = painter.PictureOf(ikBat).isNull();
        std::fflush(stderr);
        ::dup2(savedStderr, 2);
        ::close(savedStderr);
        qInstallMessageHandler(previous);
        QVERIFY(spider && snake && batMissing);
        QCOMPARE(notices, 0);
        QCOMPARE(QFile(errors.fileName()).size(), 0);
        QCOMPARE(painter.MissingPictures(),
                 QStringList({QStringLiteral("Spider.png"), QStringLiteral("Snake.png"),
                              QStringLiteral("Bat.png")}));
        // The window reads its pictures the same way.
        EditorUnderTest editor;
        editor.Form->SetPictureFolder(folder.path());
        editor.Form->LoadScreen("0000c0Wk0Wd0We45");
        auto* image = qobject_cast<ui::TImage*>(editor.Form->SlotControls[1]);
        QVERIFY(image != nullptr);
        QVERIFY(image->IsPlaceholder());
    }
};

QTEST_MAIN(ScreenRenderTest)
#include "ScreenRenderTest.moc"
