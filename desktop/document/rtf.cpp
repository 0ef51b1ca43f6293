/*
 * Converts between a QTextDocument and RTF bytes. The writer walks blocks and fragments into a
 * body while collecting the fonts and colours they use, then puts the finished tables in front of
 * it. The reader scans the bytes with a stack of states that grows at an opening brace and shrinks
 * at a closing one; control words change the top state, which decides whether text goes into the
 * document, into a font name or nowhere. Embedded object groups pass both ways as raw bytes held
 * in a character property.
 */
#include "rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cctype>
#include <map>
#include <vector>

namespace desk {
namespace {

void append_text(QByteArray& out, const QString& text) {
  for (QChar qc : text) {
    const char16_t u = qc.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x100) {
      out += QByteArray("\\'") + QByteArray::number(u, 16).rightJustified(2, '0');
    } else {
      out += "\\u" + QByteArray::number(static_cast<short>(u)) + "?";
    }
  }
}

}  // namespace

QByteArray WriteRtf(const QTextDocument& doc) {
  std::vector<QString> fonts;
  std::vector<QColor> colors;
  auto font_index = [&](const QString& f) {
    for (std::size_t i = 0; i < fonts.size(); ++i) if (fonts[i] == f) return static_cast<int>(i);
    fonts.push_back(f);
    return static_cast<int>(fonts.size() - 1);
  };
  // Returns a 1-based number because the colour table opens with an empty entry 0; the first
  // colour stored is \cf1.
  auto color_index = [&](const QColor& c) {
    for (std::size_t i = 0; i < colors.size(); ++i) if (colors[i] == c) return static_cast<int>(i + 1);
    colors.push_back(c);
    return static_cast<int>(colors.size());
  };
  // Claims index 0 for the default font, which \deff0 names and the reader applies on \plain.
  font_index(doc.defaultFont().family());
  QByteArray body;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      if (f.hasProperty(kObjectGroupProperty)) {
        // The stored group is already RTF, so it is not escaped, and the fragment's placeholder
        // character is left out.
        body += f.property(kObjectGroupProperty).toByteArray();
        continue;
      }
      const QFont font = f.font();
      body += "{\\f" + QByteArray::number(font_index(font.family()));
      // pointSizeF() is -1 for a font sized in pixels, so 10 pt stands in. \fs counts half points:
      // 10.5 pt becomes 21.
      const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
      body += "\\fs" + QByteArray::number(static_cast<int>(pt * 2 + 0.5));
      if (f.hasProperty(QTextFormat::ForegroundBrush)) body += "\\cf" + QByteArray::number(color_index(f.foreground().color()));
      if (font.bold()) body += "\\b";
      if (font.italic()) body += "\\i";
      if (font.underline()) body += "\\ul";
      if (font.strikeOut()) body += "\\strike";
      // This space ends the last control word. The reader swallows it, so a fragment that starts
      // with a letter, digit or space keeps its first character.
      body += ' ';
      append_text(body, frag.text());
      body += '}';
    }
    // \par separates blocks rather than ending them: three blocks give two, so reading back adds
    // no empty block at the end.
    if (b.next().isValid()) body += "\\par\r\n";
  }
  QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fmodern ";
    append_text(out, fonts[i]);
    out += ";}";
  }
  out += "}{\\colortbl;";
  for (const QColor& c : colors)
    out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
           QByteArray::number(c.blue()) + ";";
  out += "}\r\n";
  out += body;
  out += "}\r\n";
  return out;
}

namespace {

// Copied at an opening brace and dropped at the closing one, so a change made inside a group ends
// with that group.
struct State {
  QTextCharFormat format;
  int font = 0;
  bool skip = false;      // a destination whose text is not shown
  int destination = 0;    // 1 font table, 2 colour table
  int uc = 1;
};

class Reader {
 public:
  Reader(const QByteArray& in, QTextDocument& doc) : in_(in), doc_(doc), cursor_(&doc) {}

  bool Run() {
    if (!in_.startsWith("{\\rtf")) return false;
    states_.push_back(State{});
    first_block_ = true;
    while (p_ < in_.size()) {
      const char c = in_[p_];
      if (c == '{') {
        // An embedded object's group is kept whole.
        if (in_.mid(p_, 8) == "{\\object" || in_.mid(p_, 10) == "{\\*\\object") {
          // KeepGroup consumes both braces of the object itself, so no state is pushed for it.
          KeepGroup();
          continue;
        }
        states_.push_back(states_.back());
        ++p_;
      } else if (c == '}') {
        // Must run before the pop, because the entry's number and destination live in the state
        // about to be dropped.
        FlushFontName();
        // The base state stays even after a surplus closing brace, so states_.back() is valid
        // throughout.
        if (states_.size() > 1) states_.pop_back();
        ++p_;
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        ++p_;
      } else {
        Text(QChar(static_cast<unsigned char>(c)));
        ++p_;
      }
    }
    return true;
  }

 private:
  // Copies from the opening brace to its match. A backslash also skips the byte after it, so \{
  // and \} do not change the depth. A group that is not closed runs to the end of the input.
  void KeepGroup() {
    const int start = p_;
    int depth = 0;
    while (p_ < in_.size()) {
      const char c = in_[p_];
      if (c == '\\') { p_ += 2; continue; }
      if (c == '{') ++depth;
      if (c == '}' && --depth == 0) { ++p_; break; }
      ++p_;
    }
    QTextCharFormat f = states_.back().format;
    f.setProperty(kObjectGroupProperty, in_.mid(start, p_ - start));
    cursor_.insertText(QString(QChar::ObjectReplacementCharacter), f);
  }

  void Text(QChar ch) {
    State& s = states_.back();
    if (s.destination == 1) { font_name_ += ch; return; }
    if (s.destination == 2) return;
    if (s.skip) return;
    cursor_.insertText(QString(ch), s.format);
  }

  // Turns " Courier New;" into "Courier New" under the current font number. The brace that closes
  // the whole table finds no collected text and so leaves the last entry alone.
  void FlushFontName() {
    State& s = states_.back();
    if (s.destination == 1 && !font_name_.isEmpty()) {
      QString name = font_name_.trimmed();
      if (name.endsWith(QLatin1Char(';'))) name.chop(1);
      fonts_[s.font] = name;
      font_name_.clear();
    }
  }

  void ControlWord() {
    ++p_;
    if (p_ >= in_.size()) return;
    const char c = in_[p_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++p_;
      if (c == '\'') {
        const int v = in_.mid(p_, 2).toInt(nullptr, 16);
        p_ += 2;
        if (skip_ > 0) { --skip_; return; }
        Text(QChar(v));
      } else if (c == '\\' || c == '{' || c == '}') {
        Text(QChar(static_cast<unsigned char>(c)));
      } else if (c == '~') {
        Text(QChar(0xA0));
      } else if (c == '*') {
        states_.back().skip = true;
      }
      return;
    }
    int start = p_;
    while (p_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[p_]))) ++p_;
    const QByteArray word = in_.mid(start, p_ - start);
    bool has_value = false;
    int value = 0;
    start = p_;
    if (p_ < in_.size() && (in_[p_] == '-' || std::isdigit(static_cast<unsigned char>(in_[p_])))) {
      ++p_;
      while (p_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[p_]))) ++p_;
      value = in_.mid(start, p_ - start).toInt();
      has_value = true;
    }
    // Just one space belongs to the control word; a second one is text.
    if (p_ < in_.size() && in_[p_] == ' ') ++p_;
    Apply(word, has_value, value);
  }

  // The order of tests matters: colour words are used up first, and \f comes before the font table
  // return because there it numbers the entry being read.
  void Apply(const QByteArray& w, bool has_value, int v) {
    State& s = states_.back();
    QFont font = s.format.font();
    if (w == "fonttbl") { s.destination = 1; return; }
    if (w == "colortbl") { s.destination = 2; colors_.clear(); colors_.push_back(QColor()); return; }
    if (s.destination == 2) {
      // An entry is stored when \blue arrives, so red and green must come before it, as the writer
      // puts them.
      if (w == "red") red_ = v;
      else if (w == "green") green_ = v;
      else if (w == "blue") { blue_ = v; colors_.push_back(QColor(red_, green_, v)); }
      return;
    }
    if (w == "f") {
      s.font = v;
      if (s.destination == 0 && fonts_.contains(v)) s.format.setFontFamilies({fonts_[v]});
      return;
    }
    if (s.destination == 1) return;
    if (w == "stylesheet" || w == "info" || w == "pict" || w == "header" || w == "footer" || w == "fldinst" ||
        w == "listtable" || w == "listoverridetable" || w == "generator") {
      s.skip = true;
      return;
    }
    if (w == "par" || w == "line") {
      if (!s.skip) cursor_.insertBlock(QTextBlockFormat(), s.format);
      return;
    }
    if (w == "tab") { Text(QLatin1Char('\t')); return; }
    if (w == "plain") { s.format = QTextCharFormat(); if (fonts_.contains(0)) s.format.setFontFamilies({fonts_[0]}); return; }
    if (w == "fs") { font.setPointSizeF(v / 2.0); s.format.setFontPointSize(v / 2.0); return; }
    // \b and \b1 switch bold on, \b0 switches it off; the other toggles below follow the same
    // rule.
    if (w == "b") { s.format.setFontWeight(has_value && v == 0 ? QFont::Normal : QFont::Bold); return; }
    if (w == "i") { s.format.setFontItalic(!(has_value && v == 0)); return; }
    if (w == "ul") { s.format.setFontUnderline(!(has_value && v == 0)); return; }
    if (w == "ulnone") { s.format.setFontUnderline(false); return; }
    if (w == "strike") { s.format.setFontStrikeOut(!(has_value && v == 0)); return; }
    if (w == "cf") {
      if (v > 0 && v < static_cast<int>(colors_.size())) s.format.setForeground(colors_[static_cast<std::size_t>(v)]);
      else s.format.clearForeground();
      return;
    }
    if (w == "uc") { s.uc = v; return; }
    if (w == "u") {
      // Undoes the signed form: -3 becomes 65533, which is U+FFFD.
      Text(QChar(static_cast<char16_t>(v < 0 ? v + 65536 : v)));
      skip_ = s.uc;
      SkipFallback();
      return;
    }
  }

  // Counts \'hh as one character of four bytes. Stops early at another control word or a brace, so
  // that the group structure is not swallowed with the fallback.
  void SkipFallback() {
    while (skip_ > 0 && p_ < in_.size()) {
      if (in_[p_] == '\\' && p_ + 1 < in_.size() && in_[p_ + 1] == '\'') { p_ += 4; --skip_; continue; }
      if (in_[p_] == '\\' || in_[p_] == '{' || in_[p_] == '}') break;
      ++p_;
      --skip_;
    }
    skip_ = 0;
  }

  const QByteArray& in_;
  QTextDocument& doc_;
  QTextCursor cursor_;
  std::vector<State> states_;
  std::map<int, QString> fonts_;
  std::vector<QColor> colors_{QColor()};
  QString font_name_;
  int p_ = 0;
  int red_ = 0, green_ = 0, blue_ = 0;
  int skip_ = 0;
  bool first_block_ = true;
};

}  // namespace

// The document is cleared before the header check, so it is empty after a false return. False
// means only that the bytes do not begin with {\rtf.
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc) {
  doc.clear();
  Reader r(rtf, doc);
  return r.Run();
}

}  // namespace desk
