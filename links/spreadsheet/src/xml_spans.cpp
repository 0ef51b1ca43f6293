/*
 * Finds where elements and attributes lie in XML text as byte offsets, so that a part can be
 * changed while all the text around it stays as it was. xml_spans makes one pass and gives a list
 * of elements in document order. xml_attribute then looks inside the opening tag of one of them,
 * and apply_edits builds a new text from replacements. The offsets hold only for the text they
 * were taken from, so edits are gathered first and applied together.
 */
#include "xml_spans.h"

#include <algorithm>

namespace xlx {
namespace {

constexpr std::size_t NONE = std::string_view::npos;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool name_end(char c) { return blank(c) || c == '/' || c == '>' || c == '='; }

// The position after a declaration "<!...>" that starts at i: quoted texts
// and an internal subset in brackets (with its own declarations and
// comments) are stepped over whole.
std::size_t after_declaration(std::string_view t, std::size_t i) {
  // Inside the brackets a '>' ends only an inner declaration: in <!DOCTYPE a [<!ENTITY b "c">]>
  // the first '>' is met at depth 1 and passed over.
  int depth = 0;
  for (std::size_t j = i + 2; j < t.size(); ++j) {
    const char c = t[j];
    if (c == '"' || c == '\'') {
      j = t.find(c, j + 1);
      if (j == NONE) return NONE;
    } else if (t.compare(j, 4, "<!--") == 0) {
      j = t.find("-->", j + 4);
      if (j == NONE) return NONE;
      // Rests on the '>' of "-->", which the loop's ++j then passes; otherwise that '>' could end
      // the declaration.
      j += 2;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      return j + 1;
    }
  }
  return NONE;
}

// The position after the '>' of a tag that starts at i (quoted values may
// hold '>').
std::size_t after_tag(std::string_view t, std::size_t i) {
  for (std::size_t j = i + 1; j < t.size(); ++j) {
    const char c = t[j];
    if (c == '"' || c == '\'') {
      j = t.find(c, j + 1);
      if (j == NONE) return NONE;
    } else if (c == '>') {
      return j + 1;
    }
  }
  return NONE;
}

}  // namespace

std::string_view xml_local(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == NONE ? name : name.substr(colon + 1);
}

std::optional<std::vector<XmlSpan>> xml_spans(std::string_view t) {
  std::vector<XmlSpan> out;
  // Indexes into out of the elements not yet closed, innermost last; pointers would dangle when
  // out grows.
  std::vector<std::int32_t> open;
  std::size_t i = 0;
  while ((i = t.find('<', i)) != NONE) {
    std::size_t next = NONE;
    if (t.compare(i, 4, "<!--") == 0) {
      next = t.find("-->", i + 4);
      if (next != NONE) next += 3;
    } else if (t.compare(i, 9, "<![CDATA[") == 0) {
      next = t.find("]]>", i + 9);
      if (next != NONE) next += 3;
    } else if (t.compare(i, 2, "<?") == 0) {
      next = t.find("?>", i + 2);
      if (next != NONE) next += 2;
    } else if (t.compare(i, 2, "<!") == 0) {
      next = after_declaration(t, i);
    } else if (t.compare(i, 2, "</") == 0) {
      next = after_tag(t, i);
      if (next == NONE || open.empty()) return std::nullopt;
      std::size_t n = i + 2;
      while (n < next && !name_end(t[n])) ++n;
      XmlSpan& e = out[static_cast<std::size_t>(open.back())];
      // Names are compared with their prefix, so <x:a></a> is refused.
      if (t.substr(i + 2, n - i - 2) != e.name) return std::nullopt;
      e.close_begin = i;
      e.end = next;
      open.pop_back();
    } else {
      next = after_tag(t, i);
      if (next == NONE) return std::nullopt;
      std::size_t n = i + 1;
      while (n < next && !name_end(t[n])) ++n;
      XmlSpan e;
      e.begin = i;
      e.open_end = next;
      e.name = t.substr(i + 1, n - i - 1);
      e.parent = open.empty() ? -1 : open.back();
      // For <a/> at 0, next is 4 and t[2] is the '/'.
      e.empty = next >= 2 && t[next - 2] == '/';
      if (e.name.empty()) return std::nullopt;
      if (e.empty) {
        // Nothing lies between open_end and close_begin here, and the element never goes on the
        // stack.
        e.close_begin = e.end = next;
        out.push_back(e);
      } else {
        open.push_back(static_cast<std::int32_t>(out.size()));
        out.push_back(e);
      }
    }
    if (next == NONE) return std::nullopt;
    i = next;
  }
  if (!open.empty()) return std::nullopt;
  return out;
}

std::optional<XmlAttribute> xml_attribute(std::string_view t, const XmlSpan& e, std::string_view name) {
  std::size_t j = e.begin + 1 + e.name.size();
  const std::size_t stop = e.open_end - 1;
  while (j < stop) {
    const std::size_t whole = j;
    while (j < stop && blank(t[j])) ++j;
    const std::size_t a = j;
    while (j < stop && !name_end(t[j])) ++j;
    const std::string_view attribute = t.substr(a, j - a);
    while (j < stop && blank(t[j])) ++j;
    // The '/' of an empty element also ends here, as an empty name.
    if (attribute.empty() || j >= stop || t[j] != '=') return std::nullopt;
    ++j;
    while (j < stop && blank(t[j])) ++j;
    if (j >= stop || (t[j] != '"' && t[j] != '\'')) return std::nullopt;
    const std::size_t close = t.find(t[j], j + 1);
    if (close == NONE || close >= stop) return std::nullopt;
    // In <c r="A1"> at 0 this gives 6, 8, 2, 9: the value, then the attribute with its leading
    // blank, so cutting 2 to 9 leaves <c>.
    if (attribute == name) return XmlAttribute{j + 1, close, whole, close + 1};
    j = close + 1;
  }
  return std::nullopt;
}

std::string apply_edits(std::string_view text, std::vector<XmlEdit> edits) {
  // Stable, so insertions at one position keep the order they were given in.
  std::stable_sort(edits.begin(), edits.end(), [](const XmlEdit& a, const XmlEdit& b) { return a.begin < b.begin; });
  std::string out;
  std::size_t at = 0;
  for (const XmlEdit& e : edits) {
    // Edits must not overlap: a begin before at would wrap the unsigned length.
    out.append(text.substr(at, e.begin - at));
    out += e.text;
    at = e.end;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace xlx
