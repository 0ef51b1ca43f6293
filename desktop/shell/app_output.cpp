// Output of the engine: text pieces gather in one line buffer; a flush moves
// them into the innermost recording, or else to the log file and the
// command window.
#include <cstring>
#include <new>

#include "app.h"
#include "dialogs.h"
#include "document/text_doc.h"
#include "engine_calls.h"
#include "text_view.h"

namespace desk {

namespace {
constexpr int kItemOutputRoute = 34;
constexpr std::size_t kRecordStart = 1024;

bool engine_secret_argument(const std::string& line) {
  return g_pApp != nullptr && g_pApp->env() != nullptr &&
         engine().SECRETARGUMENT(g_pApp->env(), line.c_str(), static_cast<int>(line.size())) != 0;
}

// Lines of the log file end in LF alone.
std::string without_cr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
  return out;
}
}  // namespace

void CTARVOApp::AppendOutput(const char* text, bool eol, bool direct) {
  if (text == nullptr) text = "";
  const int n = static_cast<int>(std::strlen(text));
  if (n + m_nOutLen + 3 >= m_nOutBufCap || direct) FlushOutput();
  if (direct) {
    if (CTextDoc* doc = FindCommandWindow()) {
      std::string piece(text);
      if (eol) piece += "\r\n";
      if (CTextView* view = doc->GetEditView()) view->AppendText(piece);
    }
    return;
  }
  if (m_outBuf.empty()) return;
  // A text longer than the buffer holds goes on in pieces; the line end
  // follows the last piece.
  const int room = m_nOutBufCap - 3;
  int at = 0;
  while (n - at > room - m_nOutLen) {
    const int piece = room - m_nOutLen;
    std::memcpy(m_outBuf.data() + m_nOutLen, text + at, static_cast<std::size_t>(piece));
    m_nOutLen += piece;
    m_outBuf[static_cast<std::size_t>(m_nOutLen)] = '\0';
    at += piece;
    FlushOutput();
  }
  std::memcpy(m_outBuf.data() + m_nOutLen, text + at, static_cast<std::size_t>(n - at));
  m_nOutLen += n - at;
  if (eol) {
    m_outBuf[static_cast<std::size_t>(m_nOutLen)] = '\r';
    m_outBuf[static_cast<std::size_t>(m_nOutLen) + 1] = '\n';
    m_nOutLen += 2;
  }
  m_outBuf[static_cast<std::size_t>(m_nOutLen)] = '\0';
}

void CTARVOApp::FlushOutput() {
  if (m_nOutLen == 0) return;
  const std::string held(m_outBuf.data(), static_cast<std::size_t>(m_nOutLen));
  // What cannot be delivered is dropped, so that the buffer never overruns.
  m_nOutLen = 0;
  m_outBuf[0] = '\0';
  if (IsOutputRecorded()) {
    try {
      m_recordStack.back().text.append(held);
    } catch (const std::bad_alloc&) {
      ShowAppError(1009);
    }
    return;
  }
  bool log_failed = false;
  if (m_pLogFile != nullptr) {
    const std::string line = without_cr(held);
    if (std::fwrite(line.data(), 1, line.size(), m_pLogFile) != line.size() || std::fflush(m_pLogFile) != 0) {
      log_failed = true;
      ShowAppError(1004);
    }
    if (!m_bLogEcho && !log_failed) return;
  }
  if (!OpenCommandWindow(false)) return;
  if (CTextDoc* doc = FindCommandWindow()) {
    if (CTextView* view = doc->GetEditView()) {
      view->AppendText(held);
      view->SetModified(false);
    }
  }
}

bool CTARVOApp::BeginRecording() {
  try {
    RecordBuffer buffer;
    buffer.text.reserve(kRecordStart);
    m_recordStack.push_back(std::move(buffer));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

std::optional<std::string> CTARVOApp::EndRecording() {
  if (m_recordStack.empty()) return std::nullopt;
  FlushOutput();
  std::string text = std::move(m_recordStack.back().text);
  m_recordStack.pop_back();
  return text;
}

bool CTARVOApp::IsOutputRecorded() const {
  return !m_recordStack.empty() && (LinkGet(kItemOutputRoute) == 0 || m_bRecording);
}

const std::string* CTARVOApp::TopRecording() const {
  return m_recordStack.empty() ? nullptr : &m_recordStack.back().text;
}

void CTARVOApp::DropTopRecording() {
  if (!m_recordStack.empty()) m_recordStack.pop_back();
}

bool CTARVOApp::OpenLogFile(const std::string& path) {
  CloseLogFile();
  m_pLogFile = std::fopen(path.c_str(), m_bLogAppend ? "ab" : "wb");
  return m_pLogFile != nullptr;
}

void CTARVOApp::CloseLogFile() {
  if (m_pLogFile != nullptr) std::fclose(m_pLogFile);
  m_pLogFile = nullptr;
}

// A command line goes to the log as it stands with one line end; a reply to
// a password prompt, and the argument of a command that takes a password,
// are masked.
void CTARVOApp::WriteLogLine(const char* line, int length, bool secret) {
  if (m_pLogFile == nullptr) return;
  std::string text(line, static_cast<std::size_t>(std::max(length, 0)));
  if (secret) {
    text = "********";
  } else if (!text.empty() && engine_secret_argument(text)) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t blank = text.find(' ', first);
    if (blank != std::string::npos) text = text.substr(0, blank) + " ********";
  }
  text += '\n';
  if (std::fwrite(text.data(), 1, text.size(), m_pLogFile) != text.size()) ShowAppError(1004);
  std::fflush(m_pLogFile);
}

// The prompt is the last line of the command window (what the engine
// printed before it waits), "Password:" when there is none.
void CTARVOApp::ReadSecretLine(char* buffer, int capacity, std::int32_t& length) {
  FlushOutput();
  length = 0;
  QString prompt = QStringLiteral("Password:");
  if (CTextDoc* doc = FindCommandWindow()) {
    if (CTextView* view = doc->GetEditView(); view != nullptr && view->LineCount() > 0) {
      const QString last = view->LineText(view->LineCount() - 1).trimmed();
      if (!last.isEmpty()) prompt = last;
    }
  }
  QString typed;
  if (RunGetrspDialog(prompt, typed, true)) {
    QByteArray bytes = typed.toLatin1().left(std::max(capacity, 0));
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    length = static_cast<std::int32_t>(bytes.size());
    bytes.fill('\0');
    typed.fill(QLatin1Char(' '));
  }
  WriteLogLine(buffer, length, true);
}

}  // namespace desk
