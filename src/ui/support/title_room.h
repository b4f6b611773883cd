#pragma once

class QWidget;

namespace trelvan::ui {

/// The width a window needs for its frame to show the whole title: the title in a bold font,
/// as window managers draw it, with room for the frame's icon and buttons.
int TitleRoom(const QWidget& window);

/// Widens `window` to TitleRoom when it is narrower; a window the title fits keeps its width.
void WidenToTitle(QWidget& window);

}  // namespace trelvan::ui
