// The window's ASM-Export of a level and `pimo-level asm` of the file that
// Save wrote for it give the same bytes, and one level's export is also written
// out by hand.
#include "EditorTestSupport.h"

#include "level/ItemKind.h"

#include <QProcess>
#include <QPushButton>

using namespace pimo;
using namespace pimo::test;

namespace {

QString OnDisk(const QString& typedName) {
    return QString(typedName).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

class ExportMatchesToolTest : public QObject {
    Q_OBJECT
  private slots:
    void exportMatchesTheTool_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("startFile");
        QTest::addColumn<QByteArray>("expected"); // written by hand; null: not written out
        const QByteArray twoTextLineScreen = "0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCSk82";
        QTest::newRow("edited screens, default name")
            << QStringLiteral("DSK\\RIRIZE-L01") << QByteArray() << QByteArray();
        QTest::newRow("name beyond ASCII")
            << QStringLiteral("DSK\\Höhle") << QByteArray() << QByteArray();
        // The spider the test adds goes last on screen 1, at the palette's
        // spot (row 7, column 15); the first screen needs two TEXT lines.
        QTest::newRow("two screens, written out")
            << QStringLiteral("DSK\\TWO") << FileOf({twoTextLineScreen, "0001c0Wk0WdWf9K"})
            << QByteArray("*      ROOM TWO\r\n"
                          "*\r\n"
                          "       TEXT '0200cWk09BCdWa32b3Tc7Gd75eCAfCNg8PmD3jCS'\r\n"
                          "       TEXT 'k82e7F,'\r\n"
                          "       TEXT '0001c0Wk0WdWf9K,'\r\n"
                          "       BYTE 44\r\n"
                          "\r\n");
        QTest::newRow("long, empty and 8-bit lines")
            << QStringLiteral("LEVEL.TXT")
            << FileOf({twoTextLineScreen, "", QByteArray(81, 'Q'), "0000\xC3\xA9\xFF\x80", "  x\t",
                       QByteArray(40, 'R')})
            << QByteArray();
        QByteArrayList twenty;
        for (int k = 1; k <= 20; ++k)
            twenty << "0000c0Wk0Wd0W" + QByteArray(k * 4, 'a' + k % 26);
        QTest::newRow("twenty screens, a colon in the name")
            << QStringLiteral("C:LEVEL1") << FileOf(twenty) << QByteArray();
    }
    void exportMatchesTheTool() {
        QFETCH(QString, field);
        QFETCH(QByteArray, startFile);
        QFETCH(QByteArray, expected);
        WorkFolder folder;
        folder.MakeFolder(QStringLiteral("DSK"));
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        f.FileNameEdit1->SetText(field);
        if (startFile.isNull()) {
            // Edits by hand on three screens, the last one still on view.
            editor.ClickPalette(ikSpider);
            editor.ClickPalette(ikWater);
            editor.ClickTab(2);
            editor.ClickPalette(ikWall);
            f.ColorBox2->UserSelect(7);
            f.cbNeigbourDown->UserSelect(3);
            editor.ClickTab(3);
            editor.ClickPalette(ikBat);
        } else {
            QVERIFY(WriteFile(folder.Path(OnDisk(field)), startFile));
            editor.Dialogs.Answers.push_back(ui::mrYes);
            editor.Click(f.BitBtnLoad);
            editor.ClickPalette(ikSpider);
        }
        editor.Click(f.BitBtnSave);
        editor.Click(f.BitBtnAsm);
        QCOMPARE(editor.Dialogs.Errors, QStringList());
        const QByteArray exported = ReadFile(folder.Path(OnDisk(field) + QStringLiteral(".asm")));
        QVERIFY(exported.startsWith("*      ROOM "));
        if (!expected.isNull())
            QCOMPARE(exported, expected);

        QProcess tool;
        tool.setWorkingDirectory(folder.Path());
        tool.start(QStringLiteral(PIMO_LEVEL_TOOL),
                   {QStringLiteral("asm"), OnDisk(field), QStringLiteral("--name"), field,
                    QStringLiteral("-o"), QStringLiteral("tool.asm")});
        QVERIFY2(tool.waitForFinished(60000), qPrintable(tool.errorString()));
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 tool.readAllStandardError().constData());
        QCOMPARE(ReadFile(folder.Path(QStringLiteral("tool.asm"))), exported);
    }
};

QTEST_MAIN(ExportMatchesToolTest)
#include "ExportMatchesToolTest.moc"
