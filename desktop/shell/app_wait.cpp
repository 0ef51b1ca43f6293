// Hosting of the engine on the user-interface thread: the engine's command
// loop runs inside the start message's handler; whenever it needs a command
// line it waits here in a real event loop, which ends when the command
// window or an automation script has a line, when a command asks the engine
// to read a new input source, or when the program closes.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>

#include "app.h"
#include "clock.h"
#include "document/text_doc.h"
#include "engine_calls.h"
#include "main_frame.h"
#include "text_view.h"

namespace desk {

namespace {
constexpr int kItemColoringDelay = 62;
constexpr int kPumpIntervalMs = 15;
}  // namespace

void CTARVOApp::StartEngine() {
  if (m_env == nullptr) return;
  const std::int64_t handle = 0;
  engine().COMMND(m_heap, m_env, &handle);
  OnAppExit();
}

void CTARVOApp::WakeWait() {
  if (m_pWaitLoop != nullptr) m_pWaitLoop->quit();
}

bool CTARVOApp::LineReadyView(CTextView*& view) const {
  view = nullptr;
  if (m_pMainFrame == nullptr) return false;
  CTextDoc* doc = FindCommandWindow();
  if (doc == nullptr) return false;
  view = doc->GetEditView();
  return view != nullptr && view->LineReady();
}

void CTARVOApp::ColorPendingViews() {
  const std::int64_t delay = LinkGet(kItemColoringDelay);
  const std::int64_t now = Clock::seconds();
  for (CTextDoc* doc : std::vector<CTextDoc*>(m_docs)) {
    if (!IsDocumentOpen(doc)) continue;
    CTextView* view = doc->GetEditView();
    if (view == nullptr || !view->ColoringPending()) continue;
    if (now - m_lastKeyTime >= delay) view->ColorPendingRange();
  }
}

int CTARVOApp::WaitForCommandLine(char* buffer, int capacity, std::int32_t& length, std::int32_t& status) {
  status = 0;
  length = 0;
  m_bEngineReady = true;
  // The hook runs from a copy: it may replace or clear itself.
  if (waitHook)
    QTimer::singleShot(0, this, [this] {
      if (std::function<void()> hook = waitHook) hook();
    });
  while (true) {
    if (m_bStopWaiting || m_nWaitStatus != 0) {
      length = 0;
      status = m_nWaitStatus;
      m_bStopWaiting = false;
      return 0;
    }
    // The end of an automation script ends the command loop that runs it.
    if (m_scriptEnded) {
      m_scriptEnded = false;
      length = 0;
      status = 1;
      return 0;
    }
    // Script lines are served whatever window is active.
    if (m_scriptActive) {
      TakeScriptLine(buffer, capacity, length);
      return 1;
    }
    ColorPendingViews();
    CTextView* view = nullptr;
    if (LineReadyView(view)) {
      view->TakeCommandLine(buffer, capacity, length);
      return 1;
    }
    // Wait for the next event that may change any of the above; pending
    // colouring wakes the loop when its delay has passed.
    QEventLoop loop;
    m_pWaitLoop = &loop;
    QTimer coloring;
    coloring.setSingleShot(true);
    bool pending = false;
    for (CTextDoc* doc : m_docs)
      if (CTextView* v = doc->GetEditView(); v != nullptr && v->ColoringPending()) pending = true;
    if (pending) {
      const std::int64_t delay = std::max<std::int64_t>(LinkGet(kItemColoringDelay), 0);
      const std::int64_t left = m_lastKeyTime + delay - Clock::seconds();
      coloring.start(static_cast<int>(std::clamp<std::int64_t>(left * 1000, 0, 3600000)) + 1);
      QObject::connect(&coloring, &QTimer::timeout, &loop, &QEventLoop::quit);
    }
    loop.exec();
    m_pWaitLoop = nullptr;
    if (QCoreApplication::closingDown()) {
      m_nWaitStatus = 1;
    }
  }
}

void CTARVOApp::PumpPendingMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

namespace {
// A ticker thread marks the pump due every few milliseconds, so that a poll
// between two marks costs one atomic load and no clock reading.
std::atomic<bool> g_pumpDue{true};

void start_pump_ticker() {
  static std::jthread ticker([](std::stop_token stop) {
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPumpIntervalMs));
      g_pumpDue.store(true, std::memory_order_relaxed);
    }
  });
}
}  // namespace

// The engine's frequent polls (WINDOZ, USERINTERRUPT, the progress services)
// pump at most every few milliseconds, so that the host stays off the
// engine's critical path.
void CTARVOApp::PumpThrottled() {
  if (!g_pumpDue.load(std::memory_order_relaxed)) return;
  g_pumpDue.store(false, std::memory_order_relaxed);
  start_pump_ticker();
  PumpPendingMessages();
}

void CTARVOApp::SetEngineStable(bool stable) {
  if (stable) m_nBusyCount = std::max(m_nBusyCount - 1, 0);
  else ++m_nBusyCount;
}

void CTARVOApp::UpdateSolveButtons(int delta) {
  PumpPendingMessages();
  delta = std::clamp(delta, -1, 1);
  if (delta == 0) m_nRunCount = 0;
  else m_nRunCount = std::max(m_nRunCount + delta, 0);
  if (m_pMainFrame != nullptr) m_pMainFrame->SetSolveButton(m_nRunCount > 0);
  PumpPendingMessages();
  emit runCountChanged(m_nRunCount);
}

}  // namespace desk
