/*
 * Carries a backend's ad events to the trace and to the game's callbacks; a finished load is only
 * traced. Tracing comes first, so the record stands before anything the handler causes. Handlers
 * run inside the deliver call and may call the backend again, so a backend should settle its own
 * state before delivering.
 */
#include "engine/ads/AdMediation.h"

#include "engine/core/Trace.h"

namespace engine {

const char* toString(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }

const char* toString(AdEvent event) {
  switch (event) {
    case AdEvent::Opened: return "opened";
    case AdEvent::Closed: return "closed";
    case AdEvent::Error: return "error";
    case AdEvent::Reward: return "reward";
  }
  // Reached only by a value outside the enum, as the switch covers all four events.
  return "unknown";
}

void AdMediation::deliverInit(bool success, const std::string& error) {
  if (trace_ && trace_->enabled()) {
    TraceFields f{{"what", success ? "initialized" : "initFailed"}};
    if (!success) f["error"] = error;
    trace_->emit("ad", f);
  }
  if (onInit_) onInit_(success, error);
}

void AdMediation::deliver(AdKind kind, AdEvent event, const std::string& error) {
  if (trace_ && trace_->enabled()) {
    TraceFields f{{"what", toString(event)}, {"kind", toString(kind)}};
    if (event == AdEvent::Error) f["error"] = error;
    trace_->emit("ad", f);
  }
  // Copied: a handler may replace itself.
  EventHandler h = kind == AdKind::Interstitial ? onInterstitial_ : onRewarded_;
  if (h) h(event, error);
}

void AdMediation::traceLoaded(AdKind kind) {
  if (trace_ && trace_->enabled()) trace_->emit("ad", TraceFields{{"what", "loaded"}, {"kind", toString(kind)}});
}

}  // namespace engine
