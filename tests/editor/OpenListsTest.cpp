// The open lists of the neighbour selectors and the colour boxes, measured in
// a grab of the list as it is shown: the height of their rows and the clear
// space between a colour's swatch and its text.
#include "EditorTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>

using namespace pimo;
using namespace pimo::test;

namespace {

// The list as the user sees it, one image pixel per window pixel.
QImage GrabOf(QAbstractItemView* view) {
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether row y of the image holds anything but the background within [left, right).
bool InkInRow(const QImage& image, int y, int left, int right, QRgb background) {
    for (int x = left; x < right; ++x)
        if (image.pixel(x, y) != background)
            return true;
    return false;
}

// The rows of the selected entry's highlight: the run of rows around y whose
// pixel at column x is not the background.
int HighlightHeight(const QImage& image, int x, int y, QRgb background) {
    int top = y;
    while (top > 0 && image.pixel(x, top - 1) != background)
        --top;
    int bottom = y;
    while (bottom + 1 < image.height() && image.pixel(x, bottom + 1) != background)
        ++bottom;
    return bottom - top + 1;
}

// The distances from each entry's first drawn row to the next one's, over the
// entries that are not highlighted (their right edge shows the background).
QList<int> EntryPitches(const QImage& image, QRgb background) {
    const int edge = image.width() - 4;
    QList<int> starts;
    bool inEntry = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool plain = image.pixel(edge, y) == background;
        const bool ink = plain && InkInRow(image, y, 0, edge - 4, background);
        if (!plain) {
            starts << -1; // a highlighted entry: no start to measure from
            inEntry = true;
            continue;
        }
        if (ink && !inEntry)
            starts << y;
        inEntry = ink;
    }
    QList<int> pitches;
    for (qsizetype i = 1; i < starts.size(); ++i)
        if (starts[i] >= 0 && starts[i - 1] >= 0)
            pitches << starts[i] - starts[i - 1];
    return pitches;
}

// Columns of a horizontal strip that hold anything other than the background,
// grouped into runs: [first, last] of each. The background of each row is its
// pixel at the right edge, so a highlight's shading counts as background.
QList<QPair<int, int>> InkRuns(const QImage& image, int top, int bottom) {
    const int edge = image.width() - 4;
    QList<QPair<int, int>> runs;
    for (int x = 0; x < edge; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = image.pixel(x, y) != image.pixel(edge, y);
        if (!ink)
            continue;
        if (!runs.isEmpty() && runs.last().second == x - 1)
            runs.last().second = x;
        else
            runs << qMakePair(x, x);
    }
    return runs;
}

} // namespace

class OpenListsTest : public QObject {
    Q_OBJECT

  private slots:
    void rowsHaveTheDesignedHeight_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("height");
        for (const char* name :
             {"cbNeigbourUp", "cbNeigbourRight", "cbNeigbourDown", "cbNeigbourLeft"})
            QTest::newRow(name) << name << 25;
        for (const char* name : {"ColorBox1", "ColorBox2", "ColorBox3"})
            QTest::newRow(name) << name << 20;
    }
    void rowsHaveTheDesignedHeight() {
        WorkFolder folder;
        EditorUnderTest editor;
        QFETCH(QString, box);
        QFETCH(int, height);
        auto* combo = editor.Form->findChild<ui::TComboBox*>(box);
        QVERIFY(combo != nullptr);
        QAbstractItemView* view = editor.OpenList(combo);
        QVERIFY(view != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));

        for (int row = 0; row < combo->count(); ++row)
            QCOMPARE(view->visualRect(view->model()->index(row, 0)).height(), height);
        // In the picture: the selected entry is a highlighted band of that
        // height, and the other entries start that far apart.
        const QImage image = GrabOf(view);
        const QRgb background = view->palette().color(QPalette::Base).rgb();
        const QRect selected = view->visualRect(combo->model()->index(combo->currentIndex(), 0));
        QCOMPARE(HighlightHeight(image, image.width() - 4, selected.center().y(), background),
                 height);
        const QList<int> pitches = EntryPitches(image, background);
        QVERIFY(pitches.size() >= combo->count() - 3);
        for (int pitch : pitches)
            QCOMPARE(pitch, height);
        combo->hidePopup();
    }

    // Every entry, also a two-digit one without leading blanks, keeps clear
    // space between its swatch and its text: in the open list and in the box.
    void swatchAndTextNeverTouch() {
        WorkFolder folder;
        EditorUnderTest editor;
        ui::TPimoEditor& f = *editor.Form;
        ui::TColorBox* box = f.ColorBox2;
        QCOMPARE(box->currentText(), QStringLiteral("13 Dark Green"));
        QAbstractItemView* view = editor.OpenList(box);
        QVERIFY(view != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QImage list = GrabOf(view);
        for (int row = 0; row < box->count(); ++row) {
            const QRect entry = view->visualRect(box->model()->index(row, 0));
            const auto runs = InkRuns(list, entry.top() + 1, entry.bottom());
            const QByteArray what = box->itemText(row).toUtf8();
            QVERIFY2(runs.size() >= 2, what);
            const int gap = runs[1].first - runs[0].second - 1;
            QVERIFY2(gap >= 4, what + " gap " + QByteArray::number(gap));
        }
        box->hidePopup();
        QTRY_VERIFY(!view->isVisible());

        for (int row : {0, 7, 10, 14}) {
            box->SetItemIndex(row);
            const QImage closed = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The swatch's own colour marks where it ends; the text starts
            // after a strip of the box's background.
            const QColor swatch = box->itemData(row).value<QColor>();
            const int y = closed.height() / 2;
            int swatchRight = -1;
            for (int x = 0; x < closed.width() / 2; ++x)
                if (closed.pixel(x, y) == swatch.rgb())
                    swatchRight = x + 1; // its frame
            QVERIFY(swatchRight > 0);
            // The box is shaded from top to bottom: each row's background is
            // its pixel right of every text, left of the arrow.
            const int blank = closed.width() - 40;
            auto inkAt = [&](int x) {
                for (int yy = 2; yy < closed.height() - 2; ++yy)
                    if (closed.pixel(x, yy) != closed.pixel(blank, yy))
                        return true;
                return false;
            };
            int textLeft = swatchRight + 1;
            while (textLeft < blank && !inkAt(textLeft))
                ++textLeft;
            QVERIFY(textLeft < blank);
            QVERIFY2(textLeft - swatchRight - 1 >= 4, box->itemText(row).toUtf8());
        }
    }
};

QTEST_MAIN(OpenListsTest)
#include "OpenListsTest.moc"
