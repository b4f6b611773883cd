/*
 * Draws insert ranges as a stack of horizontal bars, each under its caption, with the used part on
 * the left and the free part after it. SetBars replaces the data and requests a new layout and a
 * repaint; paintEvent then takes the pixel split of each bar from PartWidths.
 */
#include "ui/widgets/free_space_map.h"

#include <QPainter>
#include <algorithm>

namespace trelvan::ui {
namespace {

constexpr int kBarHeight = 10;
constexpr int kGap = 6;
const QColor kUsedColour(70, 110, 170);
const QColor kFreeColour(200, 230, 200);
const QColor kFullColour(200, 70, 70);  // a range with no byte left: where room ran out

}  // namespace

TFreeSpaceMap::TFreeSpaceMap(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FreeSpaceMap"));
}

void TFreeSpaceMap::SetBars(std::vector<TFreeSpaceBar> bars) {
  bars_ = std::move(bars);
  updateGeometry();
  update();
}

int TFreeSpaceMap::RowHeight() const {
  return fontMetrics().height() + kBarHeight + kGap;
}

// All bars share one scale. At width 201 with a longest count of 400 the scale is 0.5, so a bar
// with 30 of 100 bytes used gives 15 and 35.
std::pair<int, int> TFreeSpaceMap::PartWidths(size_t index) const {
  if (index >= bars_.size()) return {0, 0};
  // Starting at 1 keeps the division below defined when no range has a positive count.
  int64_t longest = 1;
  for (const TFreeSpaceBar& bar : bars_) longest = std::max(longest, bar.count);
  const TFreeSpaceBar& bar = bars_[index];
  // One pixel is held back for the outline, which drawRect draws one pixel wider than the width it
  // is given.
  const double scale = static_cast<double>(std::max(width() - 1, 1)) / static_cast<double>(longest);
  const int64_t used = std::clamp<int64_t>(bar.used, 0, bar.count);
  const int whole = std::max(1, static_cast<int>(static_cast<double>(bar.count) * scale));
  const int usedWidth = std::min(whole, static_cast<int>(static_cast<double>(used) * scale));
  return {usedWidth, whole - usedWidth};
}

QSize TFreeSpaceMap::sizeHint() const {
  return {360, RowHeight() * static_cast<int>(bars_.size())};
}

QSize TFreeSpaceMap::minimumSizeHint() const {
  return {120, RowHeight() * static_cast<int>(bars_.size())};
}

void TFreeSpaceMap::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  int y = 0;
  for (size_t i = 0; i < bars_.size(); ++i, y += RowHeight()) {
    const TFreeSpaceBar& bar = bars_[i];
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(0, y + fontMetrics().ascent(), bar.caption);
    const auto [used, free] = PartWidths(i);
    const int top = y + fontMetrics().height();
    // An empty range does not count as full; PartWidths still gives it one free pixel.
    const bool full = bar.count > 0 && bar.used >= bar.count;
    painter.fillRect(0, top, used, kBarHeight, full ? kFullColour : kUsedColour);
    painter.fillRect(used, top, free, kBarHeight, kFreeColour);
    painter.setPen(Qt::gray);
    painter.drawRect(0, top, used + free, kBarHeight);
  }
}

}  // namespace trelvan::ui
