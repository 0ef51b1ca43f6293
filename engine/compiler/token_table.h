// The token table of the modelling language: every word, operator, section
// keyword and @ function is one literal token; names, numbers and texts are
// class tokens that begin with the class marker "!". The compiler never looks
// for a token in general: each state hands the tokenizer the list of tokens it
// accepts (grammar.h).
#pragma once

#include <cstdint>
#include <string_view>

namespace tv {

// The number repeats the entry's place in the table, and an assertion below holds the two
// together. The text is a NUL-terminated literal, which the constexpr helpers walk to measure and
// copy it.
struct TokenEntry {
  std::int16_t number;
  const char* text;  // upper case; a blank demands white space in the input
};

// Also the highest token number, because numbering starts at 1. Raise it together with a new last
// entry: with too many entries the array does not compile, and with too few the missing ones get
// number 0, which the order check rejects.
inline constexpr int TOKEN_COUNT = 336;

// Entry i holds token i + 1, so "@FOR(", token 38, is TOKEN_TABLE[37]. An opening parenthesis
// belongs to the text, which makes "@BREAK" (303) and "@BREAK(" (314) different tokens, as are ")"
// (30) and ");" (293). A new token goes at the end: put in the middle, it would shift the later
// numbers and with them the constants in tok.
inline constexpr TokenEntry TOKEN_TABLE[TOKEN_COUNT] = {
    {1, "!1"},
    {2, "!2"},
    {3, "!3"},
    {4, "#NOT#"},
    {5, "+"},
    {6, "-"},
    {7, "*"},
    {8, "/"},
    {9, "^"},
    {10, "#EQ#"},
    {11, "#NE#"},
    {12, "#LE#"},
    {13, "#GE#"},
    {14, "#LT#"},
    {15, "#GT#"},
    {16, "#AND#"},
    {17, "#OR#"},
    {18, "MAX="},
    {19, "MIN="},
    {20, "END"},
    {21, ";"},
    {22, "<="},
    {23, "<C="},
    {24, "<"},
    {25, "="},
    {26, "=C="},
    {27, ">="},
    {28, ">C="},
    {29, ">"},
    {30, ")"},
    {31, ","},
    {32, ":"},
    {33, "|"},
    {34, "&"},
    {35, "["},
    {36, "]"},
    {37, "@SIZE("},
    {38, "@FOR("},
    {39, "@SUM("},
    {40, "@MAX("},
    {41, "@MIN("},
    {42, "@PROD("},
    {43, "@WRITEFOR("},
    {44, "("},
    {45, "@ABS("},
    {46, "@SIN("},
    {47, "@COS("},
    {48, "@TAN("},
    {49, "@LOG("},
    {50, "@EXP("},
    {51, "@FPA("},
    {52, "@FPL("},
    {53, "@PSN("},
    {54, "@PSL("},
    {55, "@PBN("},
    {56, "@PEL("},
    {57, "@PEB("},
    {58, "@PPS("},
    {59, "@PPL("},
    {60, "@PFS("},
    {61, "@PTD("},
    {62, "@PCX("},
    {63, "@PFD("},
    {64, "@LGM("},
    {65, "@SIGN("},
    {66, "@FLOOR("},
    {67, "@PHG("},
    {68, "@WRAP("},
    {69, "@SMAX("},
    {70, "@SMIN("},
    {71, "@RAND("},
    {72, "@USER("},
    {73, "@IN("},
    {74, "@IF("},
    {75, "@SQRT("},
    {76, "@POW("},
    {77, "@SQR("},
    {78, "@MOD("},
    {79, "@DUAL("},
    {80, "@STATUS("},
    {81, "@RANGEU("},
    {82, "@RANGED("},
    {83, "@FORMAT("},
    {84, "@STRLEN("},
    {85, "@NEWLINE("},
    {86, "@SYSTEM("},
    {87, "@ITERS("},
    {88, "@NAME("},
    {89, "@WRITE("},
    {90, "@RIM("},
    {91, "@NONZ("},
    {92, "@TYPE("},
    {93, "@CLASS("},
    {94, "@IFC("},
    {95, "@SET("},
    {96, "@STOP("},
    {97, "@OKBOX("},
    {98, "@PAUSE("},
    {99, "@DIVERT("},
    {100, "@RELEASE("},
    {101, "@APISET("},
    {102, "@NORMSINV("},
    {103, "@LOG10("},
    {104, "@PI("},
    {105, "@ATAN2("},
    {106, "@ATAN("},
    {107, "@ASIN("},
    {108, "@ACOS("},
    {109, "@NORMSDENS("},
    {110, "@NORMINV("},
    {111, "@TRIAINV("},
    {112, "@EXPOINV("},
    {113, "@UNIFINV("},
    {114, "@MULTINV("},
    {115, "@SINH("},
    {116, "@COSH("},
    {117, "@TANH("},
    {118, "@ASINH("},
    {119, "@ACOSH("},
    {120, "@ATANH("},
    {121, "@LOGB("},
    {122, "@YMD2STM("},
    {123, "@STM2YR("},
    {124, "@STM2MON("},
    {125, "@STM2DAY("},
    {126, "@STM2HR("},
    {127, "@STM2MIN("},
    {128, "@STM2SEC("},
    {129, "@STM2DWK("},
    {130, "@STMNOW("},
    {131, "@PBETAPDF("},
    {132, "@PCACYPDF("},
    {133, "@PCHISPDF("},
    {134, "@PEXPOPDF("},
    {135, "@PFDSTPDF("},
    {136, "@PGAMMPDF("},
    {137, "@PGMBLPDF("},
    {138, "@PLAPLPDF("},
    {139, "@PLGSTPDF("},
    {140, "@PLOGNPDF("},
    {141, "@PNORMPDF("},
    {142, "@PPRTOPDF("},
    {143, "@PSTUTPDF("},
    {144, "@PTRIAPDF("},
    {145, "@PUNIFPDF("},
    {146, "@PWEIBPDF("},
    {147, "@PBINOPDF("},
    {148, "@PGEOMPDF("},
    {149, "@PHYPGPDF("},
    {150, "@PLOGRPDF("},
    {151, "@PNEGBPDF("},
    {152, "@PPOISPDF("},
    {153, "@PBTBNPDF("},
    {154, "@PSMSTPDF("},
    {155, "@PBETAINV("},
    {156, "@PCACYINV("},
    {157, "@PCHISINV("},
    {158, "@PEXPOINV("},
    {159, "@PFDSTINV("},
    {160, "@PGAMMINV("},
    {161, "@PGMBLINV("},
    {162, "@PLAPLINV("},
    {163, "@PLGSTINV("},
    {164, "@PLOGNINV("},
    {165, "@PNORMINV("},
    {166, "@PPRTOINV("},
    {167, "@PSTUTINV("},
    {168, "@PTRIAINV("},
    {169, "@PUNIFINV("},
    {170, "@PWEIBINV("},
    {171, "@PBINOINV("},
    {172, "@PGEOMINV("},
    {173, "@PHYPGINV("},
    {174, "@PLOGRINV("},
    {175, "@PNEGBINV("},
    {176, "@PPOISINV("},
    {177, "@PBTBNINV("},
    {178, "@PSMSTINV("},
    {179, "@PBETACDF("},
    {180, "@PCACYCDF("},
    {181, "@PCHISCDF("},
    {182, "@PEXPOCDF("},
    {183, "@PFDSTCDF("},
    {184, "@PGAMMCDF("},
    {185, "@PGMBLCDF("},
    {186, "@PLAPLCDF("},
    {187, "@PLGSTCDF("},
    {188, "@PLOGNCDF("},
    {189, "@PNORMCDF("},
    {190, "@PPRTOCDF("},
    {191, "@PSTUTCDF("},
    {192, "@PTRIACDF("},
    {193, "@PUNIFCDF("},
    {194, "@PWEIBCDF("},
    {195, "@PBINOCDF("},
    {196, "@PGEOMCDF("},
    {197, "@PHYPGCDF("},
    {198, "@PLOGRCDF("},
    {199, "@PNEGBCDF("},
    {200, "@PPOISCDF("},
    {201, "@PBTBNCDF("},
    {202, "@PSMSTCDF("},
    {203, "@INT("},
    {204, "@ROUND("},
    {205, "@ROUNDUP("},
    {206, "@ROUNDDOWN("},
    {207, "@TIME("},
    {208, "@OBJBND("},
    {209, "@SOLU("},
    {210, "@SPLOADSCENE("},
    {211, "@SPNUMSCENE("},
    {212, "@SPPRBSCENE("},
    {213, "@GIN("},
    {214, "@BND("},
    {215, "@BIN("},
    {216, "@PRIORITY("},
    {217, "@FREE("},
    {218, "@SEMIC("},
    {219, "@SOS1("},
    {220, "@SOS2("},
    {221, "@SOS3("},
    {222, "@CARD("},
    {223, "@SPSTGVAR("},
    {224, "@SPSTGRNDV("},
    {225, "@SPTABLESHAPE("},
    {226, "@SPTABLERNDV("},
    {227, "@SPTABLEOUTC("},
    {228, "@SPTABLEINST("},
    {229, "@SPDISTNORM("},
    {230, "@SPSAMPSIZE("},
    {231, "@SPSTGROW("},
    {232, "@SPCORRPEARSON("},
    {233, "@SPCORRKENDALL("},
    {234, "@SPCORRSPEARMAN("},
    {235, "@SPDISTUNIF("},
    {236, "@SPDISTTRIA("},
    {237, "@SPDISTBINO("},
    {238, "@SPDISTPOIS("},
    {239, "@SPDISTCHIS("},
    {240, "@SPDISTEXPO("},
    {241, "@SPDISTFDST("},
    {242, "@SPDISTGEOM("},
    {243, "@SPDISTHYPG("},
    {244, "@SPDISTSTUT("},
    {245, "@SPDISTNEGB("},
    {246, "@SPDISTLOGR("},
    {247, "@SPDISTBETA("},
    {248, "@SPDISTCACY("},
    {249, "@SPDISTGAMM("},
    {250, "@SPDISTGMBL("},
    {251, "@SPDISTLAPL("},
    {252, "@SPDISTLOGN("},
    {253, "@SPDISTLGST("},
    {254, "@SPDISTPRTO("},
    {255, "@SPDISTSTPA("},
    {256, "@SPDISTWEIB("},
    {257, "@SPDISTWLCX("},
    {258, "@SPDISTTABLE("},
    {259, "@SPDISTBTBN("},
    {260, "@SPDISTSMST("},
    {261, "@SPMEAN("},
    {262, "@SPSTDDEV("},
    {263, "@SPMIN("},
    {264, "@SPMAX("},
    {265, "@WARN("},
    {266, "@IMPORT("},
    {267, "@WKX("},
    {268, "@OLE("},
    {269, "@ODBC("},
    {270, "@TEXT("},
    {271, "@TABLE("},
    {272, "@INDEX("},
    {273, "@QRAND("},
    {274, "DATA:"},
    {275, "DATA "},
    {276, "ENDDATA"},
    {277, "?"},
    {278, "SETS:"},
    {279, "SETS "},
    {280, "ENDSETS"},
    {281, "1.."},
    {282, "INIT:"},
    {283, "INIT "},
    {284, "ENDINIT"},
    {285, "TITLE"},
    {286, "@POINTER("},
    {287, "!4"},
    {288, ".."},
    {289, "!5"},
    {290, "CALC:"},
    {291, "CALC "},
    {292, "ENDCALC"},
    {293, ");"},
    {294, "@SOLVE("},
    {295, "@DEBUG("},
    {296, "@GEN("},
    {297, "@PIC("},
    {298, "@SMPI("},
    {299, "@ELSE"},
    {300, "SUBMODEL"},
    {301, "ENDSUBMODEL"},
    {302, "@WHILE("},
    {303, "@BREAK"},
    {304, "MODEL"},
    {305, "@RANK("},
    {306, "@SORT("},
    {307, "@GENDUAL("},
    {308, "@GENXDET("},
    {309, "@SMPS("},
    {310, "@GENSCENE("},
    {311, "@STATS("},
    {312, "@CHART("},
    {313, "@SPCHANCE("},
    {314, "@BREAK("},
    {315, "PROCEDURE"},
    {316, "ENDPROCEDURE"},
    {317, "@INSERT("},
    {318, "@BLOCKROW("},
    {319, "@CHARTBAR("},
    {320, "@CHARTBUBBLE("},
    {321, "@CHARTCONTOUR("},
    {322, "@CHARTCURVE("},
    {323, "@CHARTHISTO("},
    {324, "@CHARTLINE("},
    {325, "@CHARTNETARC("},
    {326, "@CHARTNETNODE("},
    {327, "@CHARTPIE("},
    {328, "@CHARTRADAR("},
    {329, "@CHARTSCATTER("},
    {330, "@CHARTSURFACE("},
    {331, "@CHARTPCURVE("},
    {332, "@CHARTPCONTOUR("},
    {333, "@CHARTPSURFACE("},
    {334, "@CHARTTORNADO("},
    {335, "@INTEGRAL("},
    {336, "@POSD("},
};

namespace detail {
// Length without the terminating NUL, 5 for "@FOR(". It is written out because std::strlen is not
// constexpr and the result sizes an array.
constexpr std::size_t text_length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}
// Stops at the first entry whose number is not its index plus one, so a gap, a duplicate or two
// swapped entries all give false.
constexpr bool token_numbers_run_in_order() {
  for (int i = 0; i < TOKEN_COUNT; ++i)
    if (TOKEN_TABLE[i].number != i + 1) return false;
  return true;
}
// Sum of the text lengths without terminators, since the packed form sets the tokens directly one
// after the other.
constexpr std::size_t packed_token_length() {
  std::size_t n = 0;
  for (const TokenEntry& t : TOKEN_TABLE) n += text_length(t.text);
  return n;
}
}  // namespace detail

// The packing below numbers tokens by index and ignores the number field. Without this check a
// misnumbered entry would be found under another number than the one written beside it.
static_assert(detail::token_numbers_run_in_order(), "token i stands at entry i");

// A token list as the tokenizer reads it: one packed text and the 1-based
// start offset of each token (token k spans start[k] .. start[k+1] - 1).
struct TokenTexts {
  // Both pointers are borrowed: the arrays must outlive this object and the views taken from it.
  const char* text;           // text[0] is offset 1
  const std::int32_t* start;  // start[1..count+1]
  std::int32_t count;

  // k must lie in 1..count; there is no check. The first four texts are "!1", "!2", "!3" and
  // "#NOT#", so start[4] is 7 and start[5] is 12: token(4) is the 5 characters from text + 6.
  std::string_view token(int k) const {
    return {text + (start[k] - 1), static_cast<std::size_t>(start[k + 1] - start[k])};
  }
};

// The packed form of TOKEN_TABLE, derived at compile time.
struct PackedTokenTable {
  // One character more than the packed length, for the closing NUL.
  char text[detail::packed_token_length() + 1];
  // Two more than the token count: slot 0 stays unused so that token numbers index directly, and
  // the slot after the last token holds the end offset. That gives the last token its length by
  // the same subtraction as the others.
  std::int32_t start[TOKEN_COUNT + 2];
};

// Copies the texts in table order. pos is the 1-based offset of the next free character, so it is
// both the start to record for a token and, less one, the array index to write to.
constexpr PackedTokenTable pack_token_table() {
  // The braces zero both arrays. A constexpr function needs this before C++20, and it gives the
  // unused start[0] a defined value.
  PackedTokenTable p{};
  std::int32_t pos = 1;
  for (int i = 0; i < TOKEN_COUNT; ++i) {
    p.start[i + 1] = pos;
    for (const char* c = TOKEN_TABLE[i].text; *c != '\0'; ++c) p.text[pos++ - 1] = *c;
  }
  // After the loop pos is one past the last character, which is the end offset that token() reads
  // for the last token.
  p.start[TOKEN_COUNT + 1] = pos;
  p.text[pos - 1] = '\0';
  return p;
}

// Built during compilation, so it needs no start-up code and is ready for initializers in other
// translation units, whatever their order.
inline constexpr PackedTokenTable PACKED_TOKENS = pack_token_table();
// The end offset is 1-based, so less one it is the number of characters written. It must equal the
// length that sized the array, or the packing and the measuring disagree.
static_assert(PACKED_TOKENS.start[TOKEN_COUNT + 1] - 1 == detail::packed_token_length());

// The pointers refer to the static PACKED_TOKENS, so this list and its views stay valid for the
// whole run.
inline constexpr TokenTexts MODEL_TOKENS{PACKED_TOKENS.text, PACKED_TOKENS.start, TOKEN_COUNT};

// t must be in 1..TOKEN_COUNT. For a class token this gives the marker text, "!2" for tok::NAME,
// and not the name read from the model.
inline std::string_view token_text(int t) { return MODEL_TOKENS.token(t); }

// The tokens the compiler names in its actions.
namespace tok {
// These values repeat the numbers in TOKEN_TABLE by hand, so a change to the table's numbering
// must be carried over here. The class tokens are not all together: 1 to 3 stand here, QUOTED_TEXT
// is 287 and UNSIGNED 289.
inline constexpr int NUMBER = 1, NAME = 2, RAW_TEXT = 3, NOT = 4, PLUS = 5, MINUS = 6, TIMES = 7, SLASH = 8, POWER = 9,
                     EQ = 10, NE = 11, LE = 12, GE = 13, LT = 14, GT = 15, AND = 16, OR = 17, MAX_EQ = 18, MIN_EQ = 19,
                     END = 20, SEMI = 21, REL_LE = 22, REL_CONVEX_LE = 23, REL_LT = 24, REL_EQ = 25, REL_CONVEX_EQ = 26,
                     REL_GE = 27, REL_CONVEX_GE = 28, REL_GT = 29, RPAREN = 30, COMMA = 31, COLON = 32, BAR = 33,
                     AMP = 34, LBRACKET = 35, RBRACKET = 36, SIZE = 37, FOR = 38, SUM = 39, MAX = 40, MIN = 41,
                     PROD = 42, WRITEFOR = 43, LPAREN = 44;
// Function tokens start at 45 with "@ABS(". Just some of them have a constant here; "@SIN(", 46,
// for one has none.
inline constexpr int FIRST_FUNCTION = 45, IN = 73, IF = 74, DUAL = 79, STATUS = 80, RANGEU = 81, RANGED = 82,
                     FORMAT = 83, NEWLINE = 85, ITERS = 87, NAMEOF = 88, WRITE = 89, IFC = 94, SET = 95, STOP = 96,
                     OKBOX = 97, PAUSE = 98, DIVERT = 99, RELEASE = 100, APISET = 101;
// The range holds three runs of 24 tokens in the same order: texts ending in PDF from 131, INV
// from 155 and CDF from 179. The same stem therefore lies 24 apart, as "@PNORMPDF(" 141,
// "@PNORMINV(" 165 and "@PNORMCDF(" 189. Keep the runs parallel when touching them.
inline constexpr int FIRST_DISTRIBUTION = 131, LAST_DISTRIBUTION = 202;
inline constexpr int TIME = 207, OBJBND = 208, SOLU = 209, SPLOADSCENE = 210, SPPRBSCENE = 212;
inline constexpr int GIN = 213, BND = 214, BIN = 215, PRIORITY = 216, FREE = 217, SEMIC = 218, SOS1 = 219, SOS2 = 220,
                     SOS3 = 221, CARD = 222;
// LAST_STOCHASTIC_DECLARATION and SPDISTTABLE are both 258, the end of a range and a token in its
// own right, so one switch cannot have a case for each.
inline constexpr int FIRST_STOCHASTIC = 223, LAST_STOCHASTIC_DECLARATION = 258, SPDISTTABLE = 258, SPMEAN = 261,
                     SPMAX = 264;
// Section keywords come in pairs: the colon form stands complete, while the blank form is followed
// by a section name. The CALC action tests for CALC_BLANK and only then reads a name and its
// colon.
inline constexpr int WARN = 265, IMPORT = 266, WKX = 267, OLE = 268, ODBC = 269, TEXT = 270, TABLE = 271, INDEX = 272,
                     QRAND = 273, DATA_COLON = 274, DATA_BLANK = 275, ENDDATA = 276, QUESTION = 277, SETS_COLON = 278,
                     SETS_BLANK = 279, ENDSETS = 280, RANGE_FROM_ONE = 281, INIT_COLON = 282, INIT_BLANK = 283,
                     ENDINIT = 284, TITLE = 285, POINTER = 286, QUOTED_TEXT = 287, DOTDOT = 288, UNSIGNED = 289,
                     CALC_COLON = 290, CALC_BLANK = 291, ENDCALC = 292, RPAREN_SEMI = 293;
// The chart kinds must stay one unbroken block, since statement_function tests them as a range
// from 319 to 334; CHART, 312, lies outside it and is tested separately. INTEGRAL follows at once,
// so a further kind cannot just be appended to the block.
inline constexpr int SOLVE = 294, DEBUG = 295, GEN = 296, PIC = 297, SMPI = 298, ELSE = 299, SUBMODEL = 300,
                     ENDSUBMODEL = 301, WHILE = 302, BREAK = 303, MODEL = 304, RANK = 305, SORT = 306, GENDUAL = 307,
                     GENXDET = 308, SMPS = 309, GENSCENE = 310, STATS = 311, CHART = 312, SPCHANCE = 313,
                     BREAK_CALL = 314, PROCEDURE = 315, ENDPROCEDURE = 316, INSERT = 317, BLOCKROW = 318,
                     FIRST_CHART_KIND = 319, LAST_CHART_KIND = 334, INTEGRAL = 335, POSD = 336;
}  // namespace tok

// Spot checks that the constants still meet their entries; text[1] is the character after "@" or
// "!". POSD is the last token, so it notices a shift: with one token inserted before it and the
// constant left at 336, that entry would be "@INTEGRAL(" and the letter 'I'.
static_assert(TOKEN_TABLE[tok::POSD - 1].text[1] == 'P');
// The class tokens differ only in the digit after the marker, so the digit is what is compared
// here and in the next check.
static_assert(TOKEN_TABLE[tok::QUOTED_TEXT - 1].text[1] == '4');
static_assert(TOKEN_TABLE[tok::UNSIGNED - 1].text[1] == '5');

}  // namespace tv
