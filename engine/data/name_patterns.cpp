/*
 * Tests names against patterns without regard to case or to blanks in the name. NAME_MATCHES tries
 * the words from left to right until one matches; for each, comparison stretches the star to fit
 * the name's length and word_matches compares the result character by character. Two independent
 * helpers check a pattern's stars and shift a text in place.
 */
#include "data/name_patterns.h"

#include <cstring>
#include <string>

#include "model/solution_values.h"

namespace tv {

namespace {

constexpr std::size_t LIMIT = 512;
constexpr char WILD = '\0';  // a place of the comparison text that matches any character

// Builds the comparison text E of a word for a name of j characters: the
// "*" stands for j - k + 1 places.
bool comparison(const std::string& word, std::size_t j, std::string& e) {
  const std::size_t k = word.size();
  const std::size_t b = word.find('*');
  if (b == std::string::npos) {
    e = word;
    return true;
  }
  // Subtracting without this test could wrap, as the sizes are unsigned. For X* and a
  // five-character name the star gets 5 - 2 + 1 = 4 places.
  if (j < k) return false;
  e = word.substr(0, b);
  e.append(j - k + 1, WILD);
  e += word.substr(b + 1);
  return true;
}

bool word_matches(std::string_view word_in, std::string_view field) {
  // An empty word matches any name, so a doubled or trailing blank makes the whole pattern match.
  if (word_in.empty()) return true;
  if (word_in.size() > LIMIT || field.size() > LIMIT || field.empty() || field.size() < word_in.size()) return false;
  std::string name;
  for (char c : field)
    if (c != ' ') name += UPPER_CHAR(c);
  std::string word;
  for (char c : word_in) word += UPPER_CHAR(c);
  if (name.size() < word.size()) return false;
  std::size_t j = name.size();
  std::string e;
  if (!comparison(word, j, e)) return false;
  const bool star = word.find('*') != std::string::npos;
  // A fixed ending after the star is compared with the name before its parenthesis: X*1 matches
  // XA1(2) because the name is cut to XA1 and the star refitted to one place.
  if (star && !name.empty() && name.back() == ')' && !e.empty() && e.back() != ')' && e.back() != WILD) {
    const std::size_t paren = name.find('(');
    if (paren != std::string::npos) {
      name.resize(paren);
      j = name.size();
      if (!comparison(word, j, e)) return false;
    }
  }
  if (name.size() < e.size()) return false;
  for (std::size_t i = 0; i < e.size(); ++i)
    if (e[i] != WILD && e[i] != name[i]) return false;
  if (e.size() >= j) return true;
  // The rest of the name: the word matches an attribute's members.
  return name[e.size()] == '(';
}

}  // namespace

bool NAME_MATCHES(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = pattern.find(' ', start);
    const std::string_view word = pattern.substr(
        start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    if (word_matches(word, name)) return true;
    if (blank == std::string_view::npos) return false;
    start = blank + 1;
  }
}

bool pattern_has_double_wildcard(std::string_view pattern) {
  std::size_t stars = 0;
  for (char c : pattern) {
    // The count restarts at a blank, so A* B* passes but A*B* does not.
    if (c == ' ') stars = 0;
    else if (c == '*' && ++stars >= 2) return true;
  }
  return false;
}

void RIGHT_JUSTIFY(char* text, int width) {
  int last = width - 1;
  while (last >= 0 && text[last] == ' ') --last;
  if (last < 0 || last == width - 1) return;
  const int shift = width - 1 - last;
  // The two ranges may overlap, which rules out memcpy.
  std::memmove(text + shift, text, static_cast<std::size_t>(last + 1));
  std::memset(text, ' ', static_cast<std::size_t>(shift));
}

}  // namespace tv
