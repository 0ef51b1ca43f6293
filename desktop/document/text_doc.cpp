/*
 * Keeps a text window's document in step with its editor, its file and its title. A document is
 * created inside its frame and registers itself with the application. On reading, a four-byte
 * marker sends the bytes to the rich text reader; other bytes are cut at a NUL, freed of line
 * numbers and put into the editor. On writing, the kind taken from the path picks the format, and
 * both writers replace the file only on commit. Save and Save As both write through
 * OnSaveDocument, which sets the modified flag that SaveModified tests.
 */
#include "text_doc.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QSaveFile>
#include <QSettings>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "doc_kinds.h"
#include "document_dialogs.h"
#include "rtf.h"
#include "shell/app.h"
#include "shell/child_frames.h"
#include "shell/ids.h"
#include "shell/main_frame.h"
#include "shell/text_view.h"
#include "views/views.h"

namespace desk {

// Registration comes before Create sets the view and frame, so the application can meet a document
// whose m_view and m_frame are still null; the methods here test for that.
CTextDoc::CTextDoc(int kind) : m_kind(kind) {
  if (g_pApp != nullptr) g_pApp->AddDocument(this);
}

CTextDoc::~CTextDoc() {
  if (g_pApp != nullptr) g_pApp->RemoveDocument(this);
}

CTextDoc* CTextDoc::Create(int kind) {
  if (g_pApp == nullptr || g_pApp->MainFrame() == nullptr) return nullptr;
  auto* frame = new CSplitterFrame;
  auto* doc = new CTextDoc(kind);
  // The frame owns the document through Qt parenting: destroying the frame deletes it and so
  // unregisters it.
  doc->setParent(frame);
  doc->m_frame = frame;
  doc->m_view = new CTextView(doc, frame);
  frame->SetPanes(doc->m_view, views::CreateBrowserPane(*doc, frame));
  doc->m_view->ResetFormatting();
  // Counted before AddChild, so with two windows open the new one is named Tarvo3.
  doc->m_baseTitle = QStringLiteral("Tarvo") + QString::number(g_pApp->MainFrame()->CountChildWindows() + 1);
  g_pApp->MainFrame()->AddChild(frame);
  doc->UpdateTitle();
  return doc;
}

void CTextDoc::SetPathName(const QString& path, bool add_to_recent) {
  m_path = path;
  if (add_to_recent && !path.isEmpty()) {
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("Recent File List")).toStringList();
    // Removing the path before prepending it moves a known file to the front instead of listing it
    // twice.
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > 8) recent.removeLast();
    settings.setValue(QStringLiteral("Recent File List"), recent);
  }
}

QString CTextDoc::Title() const { return m_frame != nullptr ? m_frame->windowTitle() : QString(); }

void CTextDoc::UpdateTitle() {
  // A file path overrides the base title, so SetBaseTitle lasts only while the document is
  // unnamed.
  if (!m_path.isEmpty()) m_baseTitle = GetFileBaseName(m_path);
  const QString type = m_kind >= 0 && m_kind < kDocKindCount
                           ? QString::fromLatin1(g_DocTypeNames[static_cast<std::size_t>(m_kind)])
                           : QString();
  QString title;
  if (!m_baseTitle.isEmpty() && !type.isEmpty())
    title = (m_kind == DocKind::CommandWindow || m_kind == DocKind::TarvoGraph)
                ? type
                : type + QStringLiteral(" - ") + m_baseTitle;
  else title = m_baseTitle.isEmpty() ? type : m_baseTitle;
  if (m_frame != nullptr) {
    m_frame->setWindowTitle(title);
    if (m_kind != DocKind::TarvoModel && m_kind != DocKind::TextModel) m_frame->ShowBrowser(false);
  }
}

bool CTextDoc::IsTextEmpty() const { return m_view == nullptr || m_view->IsEmpty(); }

std::string CTextDoc::GetText() const {
  if (m_view == nullptr) return {};
  QString text = m_view->Text();
  // Dropped before the conversion below, because Latin-1 has no such character.
  text.remove(QChar::ObjectReplacementCharacter);
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// --- reading ------------------------------------------------------------------------

QByteArray CTextDoc::StripLineNumbers(const QByteArray& text) {
  // Works line by line and drops a prefix of blanks, digits, blanks and "]". "  12 ]X = 1;"
  // becomes "X = 1;", while "12 X" and "]X" stay whole, since the first lacks the bracket and the
  // second the digits.
  QByteArray out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    qsizetype end = text.indexOf('\n', i);
    // The line keeps its LF, so copying up to end preserves the line ends; a last line without one
    // runs to the end of the text.
    end = end < 0 ? text.size() : end + 1;
    qsizetype p = i;
    while (p < end && text[p] == ' ') ++p;
    const qsizetype digits = p;
    while (p < end && text[p] >= '0' && text[p] <= '9') ++p;
    const bool any_digit = p > digits;
    while (p < end && text[p] == ' ') ++p;
    if (any_digit && p < end && text[p] == ']') out += text.mid(p + 1, end - p - 1);
    else out += text.mid(i, end - i);
    i = end;
  }
  return out;
}

QByteArray CTextDoc::NormalizeLineEnds(const QByteArray& text) {
  QByteArray out;
  out.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Tested before CR LF: otherwise the first CR of CR CR LF would be copied as a lone CR, which
    // EditorLineEnds turns into an extra empty line.
    if (c == '\r' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
      out += "\r\n";
      i += 2;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "\r\n";
      ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string CTextDoc::EditorLineEnds(const QByteArray& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

void CTextDoc::LoadPlainText(const QByteArray& bytes, bool normalize) {
  QByteArray text = bytes;
  // WritePlainText ends the file with a NUL, so the text stops at the first one; this also keeps
  // it out of the editor.
  const qsizetype nul = text.indexOf('\0');
  if (nul >= 0) text.truncate(nul);
  text = StripLineNumbers(text);
  if (normalize) text = NormalizeLineEnds(text);
  if (m_view == nullptr) return;
  m_view->ResetFormatting();
  m_view->SetEngineText(EditorLineEnds(text));
  m_view->ResetFormatting();
}

bool CTextDoc::LoadNative(const QByteArray& bytes, bool normalize) {
  // The casts matter where char is signed: 0xEC would then read as -20 and never match. Fewer than
  // 16 bytes count as plain text even with the marker, and normalize acts only on that plain path.
  const bool marked = bytes.size() >= 16 && static_cast<unsigned char>(bytes[0]) == 0xEC &&
                      static_cast<unsigned char>(bytes[1]) == 0x8B && bytes[2] == 0x01 && bytes[3] == 0x00;
  if (!marked) {
    LoadPlainText(bytes, normalize);
    return true;
  }
  if (m_view == nullptr) return false;
  QTextDocument* doc = m_view->document();
  if (!ReadRtf(bytes.mid(4), *doc)) return false;
  m_view->SetModified(false);
  return true;
}

// The line ends were repaired as the file was read (the editor holds one
// kind of line end): what is left is to mark the text unmodified.
bool CTextDoc::NormalizeLineEnds() {
  if (m_view != nullptr) m_view->SetModified(false);
  return true;
}

// --- writing ------------------------------------------------------------------------

// A file is written beside its old self and renamed over it: a failed write
// never loses the file, and nothing is ever cut afterwards.
bool CTextDoc::WritePlainText(const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  std::string text = GetText();
  // The NUL is part of the file and of m_savedLength: a text of "abc" gives a length of 4. A
  // failed write or commit sets the length to 0.
  text.push_back('\0');
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    m_savedLength = 0;
    return false;
  }
  if (!file.commit()) {
    m_savedLength = 0;
    return false;
  }
  m_savedLength = static_cast<int>(text.size());
  return true;
}

bool CTextDoc::WriteNative(const QString& path) {
  if (m_view == nullptr) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const char marker[4] = {'\xEC', '\x8B', '\x01', '\x00'};
  file.write(marker, 4);
  file.write(WriteRtf(*m_view->document()));
  // The two writes need no checks of their own: QSaveFile remembers a write error, and commit then
  // returns false and leaves the old file in place.
  return file.commit();
}

bool CTextDoc::OnSaveDocument(const QString& path) {
  CMainFrame* frame = g_pApp != nullptr ? g_pApp->MainFrame() : nullptr;
  // The override cursor is a stack, so this call needs the restore at the end; the method has a
  // single exit to keep the cursor and the status pane balanced.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (frame != nullptr) {
    frame->UnlockPane0(QString());
    frame->LockPane0(QStringLiteral("Saving document..."));
  }
  bool ok = false;
  QString error;
  // The format follows the path's kind, not m_kind, so DoSaveAs must bring m_kind into line before
  // it calls this.
  if (GetDocKindFromPath(path) != DocKind::TarvoModel) {
    SetPathName(path);
    ok = WritePlainText(path);
  } else {
    ok = WriteNative(path);
    m_savedLength = 0;
  }
  // A failed save marks the text modified, so SaveModified will still ask before the changes are
  // lost.
  if (m_view != nullptr) m_view->SetModified(!ok);
  if (!ok) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Error"),
                    QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))), QMessageBox::Ok,
                    frame);
    box.exec();
  }
  if (frame != nullptr) frame->UnlockPane0(QString());
  QApplication::restoreOverrideCursor();
  return ok;
}

bool CTextDoc::DoSave() {
  if (g_pApp != nullptr && g_pApp->MainFrame() != nullptr) g_pApp->MainFrame()->CloseFindWindows(false);
  bool ok = m_path.isEmpty() ? DoSaveAs() : OnSaveDocument(m_path);
  // The path is tested again after saving: cancelling Save As on an unnamed document leaves it
  // empty, and no error is shown.
  if (!ok && !m_path.isEmpty() && g_pApp != nullptr) g_pApp->ShowAppError(1016);
  UpdateTitle();
  return ok;
}

bool CTextDoc::DoSaveAs() {
  if (g_pApp == nullptr) return false;
  if (m_kind == DocKind::TarvoGraph) return false;
  if (m_path.isEmpty()) {
    // UpdateTitle takes the base title from the path, so the title is lent as a path for one call
    // and passes through GetFileBaseName. Clearing it again keeps the document unnamed.
    m_path = m_baseTitle;
    UpdateTitle();
    m_path.clear();
  }
  QString path = m_path.isEmpty() ? m_baseTitle : m_path;
  const int r = g_pApp->PromptFileName(false, path, QStringLiteral("File Save As ..."), 0x1E104,
                                       DefaultExtension(m_kind), 1, BuildSaveFilter(m_kind));
  if (r == 0) return false;
  if (path.isEmpty()) return true;
  const int kind = GetDocKindFromPath(path);
  if (kind != m_kind) {
    // Leaving the native model kind means plain text, which drops formatting and embedded objects,
    // hence the warning. Declining returns before m_kind changes.
    if (m_kind == DocKind::TarvoModel && g_pApp->TextSaveWarning()) {
      bool dont_show = false;
      if (!RunTextWarnDialog(dont_show)) return false;
      if (dont_show) g_pApp->TextSaveWarning() = false;
    }
    m_kind = kind;
    if (m_view != nullptr) m_view->RecolorAll();
  }
  if (!OnSaveDocument(path)) return false;
  // The native branch of OnSaveDocument does not record the path, so it is set here once the write
  // has succeeded.
  SetPathName(path);
  UpdateTitle();
  return true;
}

// Returns false on Cancel or when the chosen save fails, so the caller can stop. No returns true
// and leaves the text unsaved.
bool CTextDoc::SaveModified() {
  if (!IsEditableSourceKind(m_kind) || m_view == nullptr || !m_view->IsModified()) return true;
  QMessageBox box(QMessageBox::Question, QStringLiteral("Tarvo"),
                  QStringLiteral("Save changes to %1?").arg(m_path.isEmpty() ? Title() : m_path),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  g_pApp != nullptr ? g_pApp->MainFrame() : nullptr);
  const int r = box.exec();
  if (r == QMessageBox::Cancel) return false;
  if (r == QMessageBox::Yes) return DoSave();
  return true;
}

// Nothing is cut on close: the file holds what the last save wrote.
// A text still being filled in stops filling: the window goes.
void CTextDoc::OnCloseDocument() {
  if (m_view != nullptr) m_view->CancelFill();
}

}  // namespace desk
