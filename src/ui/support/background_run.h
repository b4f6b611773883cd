#pragma once

#include <functional>

namespace trelvan::ui {

/// How often the window shows the progress of a job running in the background.
inline constexpr int kProgressTickMs = 50;

/// Runs `work` on a thread of its own while the calling (window) thread keeps turning its event
/// loop, so windows repaint; `tick` runs on the calling thread every `tickMs` meanwhile. Returns
/// once the work has ended and rethrows whatever it threw. The work must not touch widgets.
void RunInBackground(const std::function<void()>& work, const std::function<void()>& tick,
                     int tickMs);

}  // namespace trelvan::ui
