// The automation script runner: a caller hands the program a command script
// and arrays that the script's model reads and writes through pointer
// numbers; the script runs through the engine's command loop, its lines
// served from the script whatever window is active.
#include <QCoreApplication>

#include <cstring>

#include "app.h"
#include "document/text_doc.h"
#include "engine_calls.h"

namespace desk {

namespace {
constexpr int kItemCommandWidth = 76;

enum ScriptStatus : int {
  kRan = 0,
  kNegativeCount = 1,
  kLogFile = 3,
  kEmptyScript = 4,
  kBadValues = 5,
  kBadOffsets = 6,
  kBadBounds = 7,
  kValuesInaccessible = 8,
  kNoMemory = 9,
  kMemTake = 10,
  kBusy = 11,
  kBadArgument = 12,
};

// The count as a 4-byte integer; false when it cannot be converted.
bool to_count(const ScriptArg& a, std::int64_t& n) {
  switch (a.kind) {
    case ScriptArg::Kind::Empty: n = 0; return true;
    case ScriptArg::Kind::Integer: n = a.integer; break;
    case ScriptArg::Kind::Real: n = static_cast<std::int64_t>(a.real); break;
    case ScriptArg::Kind::Text: {
      bool ok = false;
      n = QString::fromStdString(a.text).trimmed().toLongLong(&ok);
      if (!ok) return false;
      break;
    }
    default: return false;
  }
  return n >= INT32_MIN && n <= INT32_MAX;
}
}  // namespace

int CTARVOApp::RunAutomationScript(const ScriptArg& script, const ScriptArg& log_file, const ScriptArg& count,
                                   const ScriptArg& values, const ScriptArg& offsets) {
  if (!IsEngineStable()) return kBusy;
  SetEngineStable(false);
  m_scriptText.clear();
  m_pointers.clear();
  m_pointerRoom.clear();
  int status = kRan;
  [&] {
    if (script.kind != ScriptArg::Kind::Text || script.text.empty()) {
      status = kEmptyScript;
      return;
    }
    const std::string log = log_file.kind == ScriptArg::Kind::Text ? log_file.text : std::string();
    std::int64_t n = 0;
    if (!to_count(count, n)) {
      status = kBadArgument;
      return;
    }
    if (n < 0) {
      status = kNegativeCount;
      return;
    }
    if (n > 0) {
      if (values.kind != ScriptArg::Kind::RealArray || values.dimensions != 1) {
        status = kBadValues;
        return;
      }
      if (offsets.kind != ScriptArg::Kind::IntArray || offsets.dimensions != 1 || !offsets.accessible) {
        status = kBadOffsets;
        return;
      }
      if (values.lower < 0 || offsets.lower < 0 || offsets.count < n) {
        status = kBadBounds;
        return;
      }
      if (!values.accessible || values.reals == nullptr) {
        status = kValuesInaccessible;
        return;
      }
      m_pointerBase = offsets.lower;
      m_pointers.assign(static_cast<std::size_t>(n), nullptr);
      m_pointerRoom.assign(static_cast<std::size_t>(n), 0);
      for (std::int64_t i = 0; i < n; ++i) {
        const long at = offsets.ints[i] - values.lower;
        // An offset outside the caller's array points nowhere.
        if (at >= 0 && at < values.count) {
          m_pointers[static_cast<std::size_t>(i)] = values.reals + at;
          m_pointerRoom[static_cast<std::size_t>(i)] = values.count - at;
        }
      }
    }
    m_scriptText = script.text;
    std::int32_t err = 0;
    engine().DOMEMTAKE(m_env, &err);
    if (err != 0) {
      status = kMemTake;
      return;
    }
    m_scriptCursor = 0;
    m_scriptActive = true;
    m_scriptEnded = false;
    if (!log.empty()) {
      engine().DVRTOUT(m_env, log.c_str(), static_cast<int>(log.size()) + 1, &err);
      if (err != 0) {
        engine().UNDOMEMTAKE(m_env);
        status = kLogFile;
        return;
      }
    }
    const std::int64_t handle = 0;
    engine().COMMND(m_heap, m_env, &handle);
    engine().UNDOMEMTAKE(m_env);
    if (!log.empty()) engine().RVRTOUT(m_env);
  }();
  m_scriptText.clear();
  m_scriptActive = false;
  m_scriptEnded = false;
  m_scriptCursor = 0;
  m_pointers.clear();
  m_pointerRoom.clear();
  SetEngineStable(true);
  return status;
}

void CTARVOApp::TakeScriptLine(char* buffer, int capacity, std::int32_t& length) {
  length = 0;
  const std::size_t size = m_scriptText.size();
  if (m_scriptCursor >= size || m_scriptText[m_scriptCursor] == '\0') {
    m_scriptActive = false;
    m_scriptEnded = true;
    engine().UNDOMEMTAKE(m_env);
    return;
  }
  const int width = std::min(LinkGet(kItemCommandWidth) > 0 ? LinkGet(kItemCommandWidth) : 800, capacity);
  int n = 0;
  while (m_scriptCursor < size && n < width) {
    const char c = m_scriptText[m_scriptCursor];
    if (c == '\0' || c == '\r' || c == '\n') break;
    buffer[n++] = c;
    ++m_scriptCursor;
  }
  // The rest of a line longer than the command line is dropped.
  while (m_scriptCursor < size && m_scriptText[m_scriptCursor] != '\r' && m_scriptText[m_scriptCursor] != '\n' &&
         m_scriptText[m_scriptCursor] != '\0')
    ++m_scriptCursor;
  while (m_scriptCursor < size && (m_scriptText[m_scriptCursor] == '\r' || m_scriptText[m_scriptCursor] == '\n'))
    ++m_scriptCursor;
  length = n;
  if (m_scriptCursor >= size || m_scriptText[m_scriptCursor] == '\0') {
    // Used up: the next wait ends the command loop that runs the script.
    m_scriptActive = false;
    m_scriptEnded = true;
    engine().UNDOMEMTAKE(m_env);
  }
}

// 0 when n values were copied; 1 when the pointer number or the count does
// not fit the caller's arrays (nothing is read or written outside them).
int CTARVOApp::GetPointerValues(int pointer, int n, double* dest) {
  if (m_pointers.empty()) {
    std::fill(dest, dest + std::max(n, 0), 0.0);
    return 0;
  }
  const long i = pointer - m_pointerBase;
  if (i < 0 || i >= static_cast<long>(m_pointers.size()) || m_pointers[static_cast<std::size_t>(i)] == nullptr ||
      n < 0 || n > m_pointerRoom[static_cast<std::size_t>(i)])
    return 1;
  std::memcpy(dest, m_pointers[static_cast<std::size_t>(i)], static_cast<std::size_t>(n) * sizeof(double));
  return 0;
}

int CTARVOApp::PutPointerValues(int pointer, int n, const double* src) {
  if (m_pointers.empty()) return 0;
  const long i = pointer - m_pointerBase;
  if (i < 0 || i >= static_cast<long>(m_pointers.size()) || m_pointers[static_cast<std::size_t>(i)] == nullptr ||
      n < 0 || n > m_pointerRoom[static_cast<std::size_t>(i)])
    return 1;
  std::memcpy(m_pointers[static_cast<std::size_t>(i)], src, static_cast<std::size_t>(n) * sizeof(double));
  return 0;
}

void CTARVOApp::EndAutomation() {
  if (!m_bAutomation) return;
  m_nWaitStatus = 1;
  WakeWait();
  QCoreApplication::quit();
}

}  // namespace desk
