#include "ui/support/background_run.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <exception>
#include <thread>

namespace trelvan::ui {

void RunInBackground(const std::function<void()>& work, const std::function<void()>& tick,
                     int tickMs) {
  QEventLoop loop;
  QTimer ticker;
  ticker.setInterval(tickMs);
  QObject::connect(&ticker, &QTimer::timeout, &loop, [&tick] { tick(); });
  ticker.start();
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued, so it also ends the loop when the work is over before the loop has started.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  ticker.stop();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace trelvan::ui
