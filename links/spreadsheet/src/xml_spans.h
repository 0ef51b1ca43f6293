// The elements of an XML part as spans of its bytes, so that a part can be
// changed where it must change and kept byte for byte everywhere else: the
// parser's document is for reading, never written back whole. Declarations
// (a DOCTYPE with its internal subset among them), comments, processing
// instructions and CDATA sections are stepped over as they stand; entity
// references are left as they are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlx {

struct XmlSpan {
  std::size_t begin = 0;        // '<' of the start tag
  std::size_t open_end = 0;     // after the start tag's '>'
  std::size_t close_begin = 0;  // '<' of the end tag (open_end for an empty element)
  std::size_t end = 0;          // after the element
  bool empty = false;           // written <name .../>
  std::string_view name;        // with its prefix
  std::int32_t parent = -1;     // index of the enclosing element, -1 for the root
};

// The elements of the text in document order; nullopt when its tags do not
// nest.
std::optional<std::vector<XmlSpan>> xml_spans(std::string_view text);

// The local part of an element name ("x:row" -> "row").
std::string_view xml_local(std::string_view name);

// The bytes of an attribute's value in the start tag (between its quotes,
// as written); nullopt when the tag has no such attribute. `whole` gets the
// attribute with the blanks before it, for removing it.
struct XmlAttribute {
  std::size_t value_begin = 0, value_end = 0;
  std::size_t whole_begin = 0, whole_end = 0;
};
std::optional<XmlAttribute> xml_attribute(std::string_view text, const XmlSpan& element, std::string_view name);

// Replacements of byte ranges of a text, applied at once (they must not
// overlap; an insertion is an empty range).
struct XmlEdit {
  std::size_t begin = 0, end = 0;
  std::string text;
};
std::string apply_edits(std::string_view text, std::vector<XmlEdit> edits);

}  // namespace xlx
