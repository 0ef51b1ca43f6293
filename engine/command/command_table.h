// The command table: one entry per command code, in code order. Code 44 is
// unused; entries 31, 41 and 42 are disabled (their lower-case name "x" can
// never match an upper-cased command word).
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

struct CommandEntry {
  std::int16_t code;
  const char* name;
  std::int8_t category;  // help category 0..9; 0 is not listed by COM
  bool allowed_hidden;   // allowed while the model is hidden
};

namespace cmd {
enum : int {
  MODEL = 1, LOOK, QUIT, COM, CAT, TAKE, GO, DEL, EXT, ALT, DIV, RVRT, REV, TRACE, EDIT, SOLU,
  NONZ, SAVE, GENL, GEN, HELP, PAGE, IPTOL, RANGE, TERS, VERB, BAT, MEM, CLRMEM, SMPS,
  DISABLED31, PAUS, TIME, MIN, MAX, BIP, WIDTH, HMODEL, HIDE, SET, DISABLED41, DISABLED42,
  FREEZE, STATS = 45, PICTURE, RMPS, FRMPS, DBUID, DBPWD, DEBUG, SMPI, INT, GIN, FREE, SLB,
  SUB, APISET, DUAL, VECTOR, XDETEQ, SCENE, RMPI, SHOWNL, HEXT, SLPF, RLPF, SOLVERLOG,
  SOLVERPAR, LISTFIX
};
}  // namespace cmd

inline constexpr CommandEntry COMMAND_TABLE[] = {
    {1, "MODEL", 2, true},     {2, "LOOK", 3, false},     {3, "QUIT", 7, true},
    {4, "COM", 1, true},       {5, "CAT", 1, true},       {6, "TAKE", 2, true},
    {7, "GO", 5, true},        {8, "DEL", 6, true},       {9, "EXT", 6, true},
    {10, "ALT", 6, true},      {11, "DIV", 4, true},      {12, "RVRT", 4, true},
    {13, "REV", 0, true},      {14, "TRACE", 0, false},   {15, "EDIT", 0, false},
    {16, "SOLU", 5, true},     {17, "NONZ", 5, true},     {18, "SAVE", 4, true},
    {19, "GENL", 0, false},    {20, "GEN", 3, false},     {21, "HELP", 1, true},
    {22, "PAGE", 8, true},     {23, "IPTOL", 0, true},    {24, "RANGE", 5, true},
    {25, "TERS", 8, true},     {26, "VERB", 8, true},     {27, "BAT", 0, true},
    {28, "MEM", 1, true},      {29, "CLRMEM", 0, false},  {30, "SMPS", 4, false},
    {31, "x", 0, false},       {32, "PAUS", 3, true},     {33, "TIME", 9, true},
    {34, "MIN", 0, true},      {35, "MAX", 0, true},      {36, "BIP", 0, true},
    {37, "WIDTH", 8, true},    {38, "HMODEL", 0, true},   {39, "HIDE", 3, true},
    {40, "SET", 8, true},      {41, "x", 0, false},       {42, "x", 0, false},
    {43, "FREEZE", 8, true},   {45, "STATS", 3, false},   {46, "PICTURE", 3, false},
    {47, "RMPS", 2, true},     {48, "FRMPS", 2, true},    {49, "DBUID", 8, true},
    {50, "DBPWD", 8, true},    {51, "DEBUG", 5, true},    {52, "SMPI", 4, false},
    {53, "INT", 0, true},      {54, "GIN", 0, true},      {55, "FREE", 0, true},
    {56, "SLB", 0, true},      {57, "SUB", 0, true},      {58, "APISET", 8, true},
    {59, "DUAL", 3, false},    {60, "VECTOR", 0, false},  {61, "XDETEQ", 3, false},
    {62, "SCENE", 3, false},   {63, "RMPI", 2, true},     {64, "SHOWNL", 3, false},
    {65, "HEXT", 0, true},     {66, "SLPF", 0, false},    {67, "RLPF", 2, false},
    {68, "SOLVERLOG", 0, true}, {69, "SOLVERPAR", 0, true}, {70, "LISTFIX", 3, false},
};

inline constexpr int COMMAND_COUNT = 69;
static_assert(sizeof(COMMAND_TABLE) / sizeof(COMMAND_TABLE[0]) == COMMAND_COUNT);

constexpr bool command_codes_ascending() {
  for (int i = 1; i < COMMAND_COUNT; ++i)
    if (COMMAND_TABLE[i].code <= COMMAND_TABLE[i - 1].code) return false;
  return COMMAND_TABLE[0].code == cmd::MODEL && COMMAND_TABLE[COMMAND_COUNT - 1].code == cmd::LISTFIX;
}
static_assert(command_codes_ascending(), "command table in code order");
static_assert(cmd::STATS == 45 && cmd::LISTFIX == 70 && cmd::FREEZE == 43);

// The nine help categories.
inline constexpr std::string_view HELP_CATEGORY_NAMES[10] = {
    "",         "Information",       "Input",        "Display",      "File Output",
    "Solution", "Problem Editing",   "Quit",         "System Parameters", "Miscellaneous"};
inline constexpr int HELP_CATEGORY_COUNT = 9;

// The entry of a code, or nullptr.
const CommandEntry* command_entry(int code);

// The command that an upper-cased word selects (the word ends at a blank or at
// the end of the text): a full name is taken at once, even when the word goes
// on; otherwise the one name of which the word is a prefix. 0 when none, -1
// when the prefix is ambiguous.
int match_command_word(std::string_view text);

// True for the commands whose argument is a password, which an echo of the
// command line must not show.
bool takes_secret_argument(int code);

}  // namespace tv
