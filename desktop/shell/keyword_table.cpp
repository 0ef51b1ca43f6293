/*
 * Keeps the reserved words in one block of fixed-width slots and answers whether a word is among
 * them. Build must run first: it copies the words, each with its NUL, and sorts the slot contents
 * in place with strcmp. IsKeyword then reaches a slot by multiplying its index by kWidth and
 * searches the block by halves; until Build has set built_ it answers false. The sort and the
 * search must compare in the same way, or listed words would be missed.
 */
#include "keyword_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace desk {
namespace {

// The reserved words of the modelling language, in the order they are listed.
constexpr std::array<const char*, KeywordTable::kCount> kWords = {
    "@ABS", "@ACOS", "@ACOSH", "@APISET", "@ASIN", "@ASINH", "@ATAN", "@ATAN2", "@ATANH", "@BIN",
    "@BLOCKROW", "@BND", "@BREAK", "@CARD", "@CHART", "@CHARTBAR", "@CHARTBUBBLE", "@CHARTCONTOUR",
    "@CHARTCURVE", "@CHARTHISTO", "@CHARTLINE", "@CHARTNETARC", "@CHARTNETNODE", "@CHARTPCONTOUR",
    "@CHARTPCURVE", "@CHARTPIE", "@CHARTPSURFACE", "@CHARTRADAR", "@CHARTSCATTER", "@CHARTSURFACE",
    "@CHARTTORNADO", "@CLASS", "@COS", "@COSH", "@DEBUG", "@DIVERT", "@DUAL", "@ELSE", "@EXP",
    "@EXPOINV", "@FILE", "@FLOOR", "@FOR", "@FORMAT", "@FPA", "@FPL", "@FREE", "@GEN", "@GENDUAL",
    "@GENSCENE", "@GENXDET", "@GIN", "@IF", "@IFC", "@IMPORT", "@IN", "@INDEX", "@INSERT", "@INT",
    "@INTEGRAL", "@ITERS", "@LGM", "@LOG", "@LOG10", "@LOGB", "@MAX", "@MIN", "@MOD", "@MULTINV",
    "@NAME", "@NEWLINE", "@NONZ", "@NORMINV", "@NORMSDENS", "@NORMSINV", "@OBJBND", "@ODBC",
    "@OKBOX", "@OLE", "@PAUSE", "@PBETACDF", "@PBETAINV", "@PBETAPDF", "@PBINOCDF", "@PBINOINV",
    "@PBINOPDF", "@PBN", "@PBTBNCDF", "@PBTBNINV", "@PBTBNPDF", "@PCACYCDF", "@PCACYINV",
    "@PCACYPDF", "@PCHISCDF", "@PCHISINV", "@PCHISPDF", "@PCX", "@PEB", "@PEL", "@PEXPOCDF",
    "@PEXPOINV", "@PEXPOPDF", "@PFD", "@PFDSTCDF", "@PFDSTINV", "@PFDSTPDF", "@PFS", "@PGAMMCDF",
    "@PGAMMINV", "@PGAMMPDF", "@PGEOMCDF", "@PGEOMINV", "@PGEOMPDF", "@PGMBLCDF", "@PGMBLINV",
    "@PGMBLPDF", "@PHG", "@PHYPGCDF", "@PHYPGINV", "@PHYPGPDF", "@PI", "@PIC", "@PLAPLCDF",
    "@PLAPLINV", "@PLAPLPDF", "@PLGSTCDF", "@PLGSTINV", "@PLGSTPDF", "@PLOGNCDF", "@PLOGNINV",
    "@PLOGNPDF", "@PLOGRCDF", "@PLOGRINV", "@PLOGRPDF", "@PNEGBCDF", "@PNEGBINV", "@PNEGBPDF",
    "@PNORMCDF", "@PNORMINV", "@PNORMPDF", "@POINTER", "@POSD", "@POW", "@PPL", "@PPOISCDF",
    "@PPOISINV", "@PPOISPDF", "@PPRTOCDF", "@PPRTOINV", "@PPRTOPDF", "@PPS", "@PRIORITY", "@PROD",
    "@PSL", "@PSMSTCDF", "@PSMSTINV", "@PSMSTPDF", "@PSN", "@PSTUTCDF", "@PSTUTINV", "@PSTUTPDF",
    "@PTD", "@PTRIACDF", "@PTRIAINV", "@PTRIAPDF", "@PUNIFCDF", "@PUNIFINV", "@PUNIFPDF",
    "@PWEIBCDF", "@PWEIBINV", "@PWEIBPDF", "@QRAND", "@RAND", "@RANGED", "@RANGEU", "@RANK",
    "@RELEASE", "@RIM", "@ROUND", "@ROUNDDOWN", "@ROUNDUP", "@SEMIC", "@SET", "@SIGN", "@SIN",
    "@SINH", "@SIZE", "@SMAX", "@SMIN", "@SMPI", "@SMPS", "@SOLU", "@SOLVE", "@SORT", "@SOS1",
    "@SOS2", "@SOS3", "@SPCHANCE", "@SPCORRKENDALL", "@SPCORRPEARSON", "@SPCORRSPEARMAN",
    "@SPDISTBETA", "@SPDISTBINO", "@SPDISTBTBN", "@SPDISTCACY", "@SPDISTCHIS", "@SPDISTEXPO",
    "@SPDISTFDST", "@SPDISTGAMM", "@SPDISTGEOM", "@SPDISTGMBL", "@SPDISTHYPG", "@SPDISTLAPL",
    "@SPDISTLGST", "@SPDISTLOGN", "@SPDISTLOGR", "@SPDISTNEGB", "@SPDISTNORM", "@SPDISTPOIS",
    "@SPDISTPRTO", "@SPDISTSMST", "@SPDISTSTUT", "@SPDISTTABLE", "@SPDISTTRIA", "@SPDISTUNIF",
    "@SPDISTWEIB", "@SPLOADSCENE", "@SPMAX", "@SPMEAN", "@SPMIN", "@SPNUMSCENE", "@SPPRBSCENE",
    "@SPSAMPSIZE", "@SPSTDDEV", "@SPSTGRNDV", "@SPSTGROW", "@SPSTGVAR", "@SPTABLEINST",
    "@SPTABLEOUTC", "@SPTABLERNDV", "@SPTABLESHAPE", "@SQR", "@SQRT", "@STATS", "@STATUS",
    "@STM2DAY", "@STM2DWK", "@STM2HR", "@STM2MIN", "@STM2MON", "@STM2SEC", "@STM2YR", "@STMNOW",
    "@STOP", "@STRLEN", "@SUM", "@TABLE", "@TAN", "@TANH", "@TEXT", "@TIME", "@TRIAINV", "@TYPE",
    "@UNIFINV", "@USER", "@WARN", "@WHILE", "@WKX", "@WRAP", "@WRITE", "@WRITEFOR", "@YMD2STM",
    "CALC", "DATA", "END", "ENDCALC", "ENDDATA", "ENDINIT", "ENDPROCEDURE", "ENDSETS",
    "ENDSUBMODEL", "INIT", "MAX", "MIN", "MODEL", "PROCEDURE", "SETS", "SUBMODEL", "TITLE",
};

}  // namespace

bool KeywordTable::Build() {
  table_.assign(static_cast<std::size_t>(kCount) * kWidth, ' ');
  // Pointers to the slots, made once to spare the index arithmetic in the sort. They do not move;
  // a swap exchanges the 16 bytes they point to, so the table itself ends up in order.
  std::vector<char*> slots(kCount);
  for (int i = 0; i < kCount; ++i) {
    char* slot = table_.data() + static_cast<std::size_t>(i) * kWidth;
    // Leaves a byte for the NUL. The longest word listed, @SPCORRSPEARMAN, has 15 characters and
    // just fits; a longer one would be cut here and then not be found.
    const std::size_t n = std::min<std::size_t>(std::strlen(kWords[static_cast<std::size_t>(i)]), kWidth - 1);
    std::memcpy(slot, kWords[static_cast<std::size_t>(i)], n);
    slot[n] = '\0';
    slots[static_cast<std::size_t>(i)] = slot;
  }
  // A gnome sort that remembers how far it got: a swap steps back one
  // position, position 0 jumps forward to the furthest position reached.
  char scratch[kWidth];
  int i = 0, furthest = 0;
  while (i < kCount - 1) {
    char* a = slots[static_cast<std::size_t>(i)];
    char* b = slots[static_cast<std::size_t>(i) + 1];
    // strcmp goes by character codes, so a digit sorts before a letter and the @ words before the
    // plain ones: @LOG, @LOG10, @LOGB, and @YMD2STM ahead of CALC.
    if (std::strcmp(b, a) < 0) {
      std::memcpy(scratch, a, kWidth);
      std::memcpy(a, b, kWidth);
      std::memcpy(b, scratch, kWidth);
      if (i > 0) {
        --i;
      } else {
        // Once a word has sunk to position 0, everything up to furthest + 1 is in order, so the
        // walk resumes there instead of climbing step by step. While furthest is still 0, the 1
        // skips the pair just swapped.
        i = std::max(furthest, 1);
      }
    } else {
      ++i;
      furthest = std::max(furthest, i);
    }
  }
  built_ = true;
  return true;
}

bool KeywordTable::IsKeyword(std::string& word) const {
  // Done before the tests, so the caller's word is upper-case even when the answer is false. The
  // inner cast keeps characters above 127 from reaching toupper as negative values, which it does
  // not accept.
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A word of 16 characters or more cannot be in a slot, whose text ends at 15.
  if (!built_ || word.empty() || word.size() >= kWidth) return false;
  int low = 0, high = kCount;
  while (low < high) {
    // The first probe is slot 144 of 289; a smaller word leaves slots 0 to 143 to search, a larger
    // one 145 to 288.
    const int mid = low + (high - low) / 2;
    const int c = std::strcmp(word.c_str(), table_.data() + static_cast<std::size_t>(mid) * kWidth);
    if (c == 0) return true;
    if (c < 0) high = mid;
    else low = mid + 1;
  }
  return false;
}

const char* KeywordTable::Slot(int i) const {
  return table_.data() + static_cast<std::size_t>(i) * kWidth;
}

}  // namespace desk
