#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace trelvan::ui {

/// One insert range as the map draws it: its line of figures and its bytes used of all.
struct TFreeSpaceBar {
  QString caption;
  int64_t used = 0;
  int64_t count = 0;
};

/// The insert ranges of an insertion run, one bar each under its line of figures: the used part
/// and the free part to scale, the longest range as wide as the widget.
class TFreeSpaceMap final : public QWidget {
  Q_OBJECT

 public:
  explicit TFreeSpaceMap(QWidget* parent = nullptr);

  void SetBars(std::vector<TFreeSpaceBar> bars);
  const std::vector<TFreeSpaceBar>& Bars() const { return bars_; }
  /// The width in pixels of the used and the free part of bar `index` at the current width.
  std::pair<int, int> PartWidths(size_t index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int RowHeight() const;

  std::vector<TFreeSpaceBar> bars_;
};

}  // namespace trelvan::ui
