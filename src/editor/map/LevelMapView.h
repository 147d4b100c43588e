#pragma once

#include "LevelMapSource.h"
#include "MapFindings.h"

#include "level/MapLayout.h"
#include "render/MapGeometry.h"
#include "render/ScreenPainter.h"

#include <QImage>
#include <QWidget>

class QPushButton;

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace pimo::ui {

// The "Level map" window: the whole level drawn from its screens' strings,
// the current screen outlined, redrawn after every change (only the screens
// whose string changed are drawn again), scaled to fit the window. A click on
// a screen goes there; hovering a screen shows its number, its links and what
// the level check reports for it. A button in its corner counts the findings
// of the whole level and asks for the list of them.
class LevelMapView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 560;

    // pictureFolder: where the item pictures are read from, the folder the
    // editor found at start-up.
    LevelMapView(LevelMapSource& source, const QString& pictureFolder, QWidget* parent = nullptr);

    // Reads the whole level from the source again (when shown).
    void Refresh();
    // Reads only these screens again, and the current screen (a change notice).
    void Refresh(const QList<int>& screens);

    // For tests and measuring: the screen at a point of this widget (0 none),
    // the centre of a screen's picture, the text shown when hovering a screen,
    // and how many screen pictures have been drawn so far.
    int ScreenAt(QPoint point) const;
    QPoint CentreOf(int screen) const;
    // The rectangle a screen's picture takes on this widget.
    QRect ScreenRect(int screen) const;
    QString HoverText(int screen) const;
    int ScreenPicturesDrawn() const { return picturesDrawn_; }
    int ScreensChecked() const { return source_.ScreensChecked(); }
    const MapLayout& Layout() const { return layout_; }
    const ScreenFindings& Findings() const { return findings_; }
    // Whether the legend is drawn at the present size.
    bool ShowsLegend() const;
    // The map as drawn at the widget's present size.
    QImage Grab();
    // The button that counts the level's findings.
    QPushButton* ProblemsButton() const { return problemsButton_; }

  signals:
    // The count of findings was clicked: the list of them is wanted.
    void ProblemsWanted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A click on a screen goes there; a drag from one screen onto another
    // swaps them, with Shift links them both ways, the dragged screen on the
    // side of the other nearest the release point.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Cached {
        std::string Text;
        QSize Size;
        QImage Picture;
    };

    const QImage& PictureOf(int screen);
    // Takes the strings read: the layout and the findings follow them.
    void Take(const std::vector<int>& changed);
    void FitGeometry() const;
    QPoint MapOrigin() const;
    // The findings as the source has them now, and their count on the button.
    void TakeFindings();
    void PlaceProblemsButton();

    LevelMapSource& source_;
    render::ScreenPainter painter_;
    ScreenStrings screens_;
    int current_ = 1;
    MapLayout layout_;
    ScreenFindings findings_;
    QPushButton* problemsButton_ = nullptr;
    mutable std::optional<render::MapGeometry> geometry_;
    mutable QSize fittedFor_;
    std::array<Cached, ScreenStrings::kScreenCount + 1> cache_;
    int picturesDrawn_ = 0;
    int pressed_ = 0; // the screen the left button went down on
    QPoint pressedAt_;
    int tipScreen_ = 0; // the screen whose tooltip was shown last, and where
    QPoint tipAt_;
};

} // namespace pimo::ui
