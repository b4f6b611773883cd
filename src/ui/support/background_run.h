#pragma once

#include <functional>

namespace trelvan::ui {

/// Runs `work` on a thread of its own while the calling (window) thread keeps turning its event
/// loop, so windows repaint; `tick` runs on the calling thread every `tickMs` meanwhile. Returns
/// once the work has ended and rethrows whatever it threw. The work must not touch widgets.
void RunInBackground(const std::function<void()>& work, const std::function<void()>& tick,
                     int tickMs);

}  // namespace trelvan::ui
