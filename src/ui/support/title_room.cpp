#include "ui/support/title_room.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace trelvan::ui {

int TitleRoom(const QWidget& window) {
  QFont font = window.font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  // The icon and three buttons, each about a line high with some padding, and the margins.
  const int frame = 4 * (metrics.height() + 8) + 16;
  return metrics.horizontalAdvance(window.windowTitle()) + frame;
}

void WidenToTitle(QWidget& window) {
  const int room = TitleRoom(window);
  window.setMinimumWidth(std::max(window.minimumWidth(), room));
  if (window.width() < room) window.resize(room, window.height());
}

}  // namespace trelvan::ui
