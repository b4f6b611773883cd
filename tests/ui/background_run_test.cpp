/*
 * Checks that RunInBackground runs its work on another thread while the calling window thread
 * keeps handling events and ticks, and that it returns only when the work is done. In the first
 * two tests the work waits for something the window thread has to do, so a blocked event loop
 * shows as a failed expectation after five seconds, not as a hang. The others cover an exception
 * and work that ends at once.
 */
#include "ui/support/background_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace trelvan::ui {
namespace {

using namespace std::chrono_literals;

// The work waits for ticks of the window's thread: without a turning event loop it would give up.
TEST(BackgroundRun, WindowThreadTicksWhileTheWorkWaits) {
  // Atomic because the window thread counts while the work reads; the plain bools are read only
  // after the call has returned.
  std::atomic<int> ticks = 0;
  bool workOnOtherThread = false;
  bool sawThreeTicks = false;
  QThread* const windowThread = QThread::currentThread();
  RunInBackground(
      [&] {
        workOnOtherThread = QThread::currentThread() != windowThread;
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (ticks < 3 && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(1ms);
        sawThreeTicks = ticks >= 3;
      },
      [&] {
        EXPECT_EQ(QThread::currentThread(), windowThread);
        ++ticks;
      },
      5);
  EXPECT_TRUE(workOnOtherThread);
  EXPECT_TRUE(sawThreeTicks);
}

TEST(BackgroundRun, QueuedEventsOfTheWindowThreadAreDeliveredDuringTheWork) {
  std::atomic<bool> delivered = false;
  RunInBackground(
      [&] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
        const auto giveUp = std::chrono::steady_clock::now() + 5s;
        while (!delivered && std::chrono::steady_clock::now() < giveUp)
          std::this_thread::sleep_for(1ms);
      },
      [] {}, 1000);
  EXPECT_TRUE(delivered);
}

TEST(BackgroundRun, WhatTheWorkThrowsReachesTheCaller) {
  EXPECT_THROW(RunInBackground([] { throw std::runtime_error("engine"); }, [] {}, 50),
               std::runtime_error);
}

TEST(BackgroundRun, WorkEndingAtOnceStillReturns) {
  int runs = 0;
  RunInBackground([&] { ++runs; }, [] {}, 50);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace trelvan::ui
