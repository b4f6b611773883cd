#include "ui/jobs/fit_meter.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "loc/message_table.h"
#include "ui/support/qt_text.h"

namespace trelvan::ui {
namespace {

/// A trial run gives way to the window's thread when both want the processor: a key pressed
/// meanwhile is handled first. Failing to lower it only costs that preference.
void YieldToTheWindow() {
  constexpr int kNiceSteps = 5;
  const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, thread);
  if (errno == 0) ::setpriority(PRIO_PROCESS, thread, nice + kNiceSteps);
}

}  // namespace

QString FitText(const TGroupFit& fit) {
  if (fit.fits)
    return ToQString(FormatLanguageText(u"FitMeterFits", u"fits, %d bytes free", {fit.freeBytes}));
  return ToQString(FormatLanguageText(u"FitMeterShort", u"short by %d bytes", {fit.missingBytes}));
}

TFitMeter::TFitMeter(TSnapshotSource snapshot, TPluginsSource plugins, QObject* parent)
    : QObject(parent), snapshot_(std::move(snapshot)), plugins_(std::move(plugins)) {
  pause_.setSingleShot(true);
  pause_.setInterval(kPauseMs);
  connect(&pause_, &QTimer::timeout, this, &TFitMeter::StartCopy);
  copyStep_.setInterval(0);
  connect(&copyStep_, &QTimer::timeout, this, &TFitMeter::CopyStep);
}

TFitMeter::~TFitMeter() {
  StopRuns();
}

TFitMeter::THold::THold(TFitMeter& meter) : meter_(meter) {
  if (meter_.holds_++ > 0) return;
  meter_.measureAfterHold_ = meter_.Pending();
  meter_.pause_.stop();
  meter_.DropCopy();
  meter_.StopRuns();
}

TFitMeter::THold::~THold() {
  if (--meter_.holds_ > 0 || !meter_.measureAfterHold_) return;
  meter_.measureAfterHold_ = false;
  if (meter_.group_) meter_.Restart();
}

void TFitMeter::Edited() {
  if (!group_) return;
  Restart();
}

void TFitMeter::Show(const void* group, int variant) {
  if (!group) return Clear();
  if (group == group_ && variant == variant_) return;
  group_ = group;
  variant_ = variant;
  SetText({});
  Restart();
}

void TFitMeter::Clear() {
  group_ = nullptr;
  std::vector<uint8_t>().swap(spareImage_);
  ++generation_;
  pause_.stop();
  DropCopy();
  for (TRun& run : runs_) run.stop->store(true);
  SetText({});
}

void TFitMeter::StopRuns() {
  ++generation_;
  for (TRun& run : runs_) run.stop->store(true);
  for (TRun& run : runs_) run.thread.join();
  runs_.clear();
}

bool TFitMeter::Pending() const {
  return pause_.isActive() || copying_ ||
         std::any_of(runs_.begin(), runs_.end(),
                     [this](const TRun& run) { return run.generation == generation_; });
}

void TFitMeter::Restart() {
  ++generation_;
  // The copy under way may already hold what the edit changed.
  DropCopy();
  // A run that can no longer answer only costs time the new one needs.
  for (TRun& run : runs_) run.stop->store(true);
  if (holds_ > 0) {
    measureAfterHold_ = true;
    return;
  }
  pause_.start();
}

void TFitMeter::StartCopy() {
  if (holds_ > 0) {
    measureAfterHold_ = true;
    return;
  }
  copying_ = snapshot_();
  if (!copying_) return SetText({});
  copyStep_.start();
}

void TFitMeter::CopyStep() {
  if (!copying_ || !copying_->CopyMore(kCopyChunk)) return;
  copyStep_.stop();
  StartRun(std::move(copying_));
}

void TFitMeter::DropCopy() {
  copyStep_.stop();
  if (!copying_) return;
  // Freeing a large copy takes longer than a key may wait: it goes on a thread of its own, kept
  // with the runs so that it is joined as they are.
  const uint64_t id = ++lastRunId_;
  std::thread thread([this, id, copy = std::move(copying_)]() mutable {
    YieldToTheWindow();
    copy.reset();
    QMetaObject::invokeMethod(
        this, [this, id] { Finished(id, std::nullopt, nullptr); }, Qt::QueuedConnection);
  });
  runs_.push_back({id, kNoAnswer, std::make_shared<std::atomic<bool>>(true), std::move(thread)});
}

void TFitMeter::StartRun(std::unique_ptr<TGroupSnapshot> snapshot) {
  const TDLLs* plugins = plugins_();
  if (!plugins) return SetText({});
  const uint64_t id = ++lastRunId_;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  // The run owns its copy and frees it on its own thread; it reaches the meter only through
  // the queued call, which the meter outlives (its destructor joins every run).
  snapshot->LendImage(std::move(spareImage_));
  std::thread thread([this, id, stop, plugins, copy = std::move(snapshot)]() mutable {
    YieldToTheWindow();
    std::optional<TGroupFit> fit = copy->DryRun(*plugins, stop.get());
    auto image = std::make_shared<std::vector<uint8_t>>(copy->ReturnImage());
    copy.reset();
    QMetaObject::invokeMethod(
        this, [this, id, fit, image] { Finished(id, fit, image); }, Qt::QueuedConnection);
  });
  runs_.push_back({id, generation_, std::move(stop), std::move(thread)});
  emit runStarted();
}

void TFitMeter::Finished(uint64_t id, std::optional<TGroupFit> fit,
                         const std::shared_ptr<std::vector<uint8_t>>& image) {
  const auto run =
      std::find_if(runs_.begin(), runs_.end(), [id](const TRun& r) { return r.id == id; });
  if (run == runs_.end()) return;  // already joined by StopRuns
  const uint64_t generation = run->generation;
  run->thread.join();
  runs_.erase(run);
  if (image && image->capacity() > spareImage_.capacity()) spareImage_ = std::move(*image);
  if (generation != generation_ || !fit) return;
  shown_ = fit;
  SetText(FitText(*fit));
  emit measured();
}

void TFitMeter::Retranslate() {
  if (shown_) SetText(FitText(*shown_));
}

void TFitMeter::SetText(const QString& text) {
  if (text.isEmpty()) shown_.reset();
  if (text == text_) return;
  text_ = text;
  emit textChanged(text_);
}

}  // namespace trelvan::ui
