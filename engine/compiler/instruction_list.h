// Compiled instruction lists: the words the compiler writes and the executors,
// the generator and the listing read. Every word is a signed 32-bit integer; an
// instruction is its opcode word followed by its inline operands, and the next
// instruction starts right behind the last operand. Opcodes -66..0 are
// declarations, 1..305 instructions. What each statement compiles to is
// written down in engine/compiler/README.md.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tv {

// The inline operands that follow an opcode.
enum class Operands : std::uint8_t {
  // One word in all: the opcode stands alone and the next word is already another opcode. Most
  // declarations are of this kind too, so it does not mean that an opcode is an arithmetic
  // function.
  None,           // arguments come from the value stack
  // Two words in all. What the integer means depends on the opcode; for measuring and skipping an
  // instruction its value does not matter, so a jump offset and a count are stepped over alike.
  Integer,        // w1: one integer (a count, an index position, a jump offset, ...)
  // As long as Integer, but the value is one of the row_type constants, and negative values are
  // ordinary here.
  RowType,        // w1: the row type -2..4 (ENDROW)
  // The one kind whose length is not settled by the list itself: K is handed in as
  // words_per_double, and the writer and each reader of a list must use the same K. With K = 2 the
  // instruction takes 3 words.
  Double,         // K words: the bits of a double (K = words per double)
  Variable,       // w1: variable number
  // Three words in all, the only kind with two inline operands and a fixed length.
  AttributeSet,   // w1: attribute number, w2: set number (at least 1)
  Set,            // w1: set number
  // Carried by PUSHSETN and INDEX. The word has to be tested for being positive before it is used
  // as a set number, which is what sets it apart from Set.
  SetOrNone,      // w1: set number, 0 or less: no set
  Row,            // w1: row number
  Submodel,       // w1: submodel number
  // The length counts characters, not words. L = 5 needs two text words, so the whole instruction
  // takes 4: opcode, length, text, text.
  Text,           // w1: length L, then ceil(L / 4) words of characters
  // A count of zero or less leaves just the opcode and the count word. With n = 3 the instruction
  // takes 5 words.
  SubmodelList,   // w1: count n, then n submodel numbers
  // The count is in pairs, so the words behind it number 2n: n = 3 makes an instruction of 8
  // words.
  RankList,       // w1: count n, then n pairs (object, order code)
  AttributeRef,   // w1: attribute number
  SetRef,         // w1: set number
  // Pairs follow only when the direction is 1. The right count says how many pairs carry a real
  // item, not how many are stored, so the length can be found only by reading through the pairs.
  // The left count plays no part in it.
  DataIO,         // w1 direction, w2 left count, w3 right count, output pairs
  // Fills the gaps in the numbering so that the table can be indexed directly. Such a code passes
  // is_opcode but measures 0 words.
  NoInstruction,  // a code that no instruction uses
};

// One row of the opcode table. The operand kind is what ties a code to its layout in the list, so
// changing it in a row changes how far instruction_words steps over that opcode in every list.
struct OpcodeInfo {
  // Repeats what the row's index already implies; it is stored so that the order of the table can
  // be checked at compile time.
  std::int16_t code;
  // Points to a string literal, so it stays valid for the whole run. Names are no key for finding
  // a code: "X" stands in many rows, and "POW" is the name of both 35 and 82.
  const char* name;  // at most 12 characters; "X" for codes without an instruction
  // Decides the instruction's length; nothing else in the row is consulted for it.
  Operands operands;
};

// Also the offset between codes and table indexes: subtracting it turns code -66 into index 0 and
// code 0 into index 66.
inline constexpr int FIRST_OPCODE = -66;
// Inclusive. A new code above it needs this limit raised, a row at the end of the table and the
// count in the static_assert below changed as well.
inline constexpr int LAST_OPCODE = 305;
// The extra 1 is there because both ends count: 305 - (-66) + 1 = 372, made up of 66 negative
// codes, zero and 305 positive ones.
inline constexpr int OPCODE_COUNT = LAST_OPCODE - FIRST_OPCODE + 1;

// One entry per code, from -66 up.
inline constexpr OpcodeInfo OPCODE_TABLE[OPCODE_COUNT] = {
    {-66, "IMPORT", Operands::None},
    {-65, "WARN", Operands::None},
    {-64, "BLOCKROW", Operands::None},
    {-63, "CARD", Operands::None},
    {-62, "SOS3", Operands::None},
    {-61, "SOS2", Operands::None},
    {-60, "SPDISTTABLE", Operands::Integer},
    {-59, "BEGSUBSCR", Operands::None},
    {-58, "ENDSUBSCR", Operands::None},
    {-57, "SOS1", Operands::None},
    {-56, "SPDISTSMST", Operands::None},
    {-55, "SPDISTBTBN", Operands::None},
    {-54, "SPDISTWLCX", Operands::None},
    {-53, "SPDISTWEIB", Operands::None},
    {-52, "SPDISTSTPA", Operands::None},
    {-51, "SPDISTPRTO", Operands::None},
    {-50, "SPDISTLGST", Operands::None},
    {-49, "SPDISTLOGN", Operands::None},
    {-48, "SPDISTLAPL", Operands::None},
    {-47, "SPDISTGMBL", Operands::None},
    {-46, "SPDISTGAMM", Operands::None},
    {-45, "SPDISTCACY", Operands::None},
    {-44, "SPDISTBETA", Operands::None},
    {-43, "SPDISTLOGR", Operands::None},
    {-42, "SPDISTNEGB", Operands::None},
    {-41, "SPDISTSTUT", Operands::None},
    {-40, "SPDISTHYPG", Operands::None},
    {-39, "SPDISTGEOM", Operands::None},
    {-38, "SPDISTFDST", Operands::None},
    {-37, "SPDISTEXPO", Operands::None},
    {-36, "SPDISTCHIS", Operands::None},
    {-35, "SPDISTPOIS", Operands::None},
    {-34, "SPDISTBINO", Operands::None},
    {-33, "SPDISTTRIA", Operands::None},
    {-32, "SPDISTUNIF", Operands::None},
    {-31, "SPCORRSPEARM", Operands::None},
    {-30, "SPCORRKENDAL", Operands::None},
    {-29, "SPCORRPEARSO", Operands::None},
    {-28, "SPSTGROW", Operands::None},
    {-27, "SPSAMPSIZE", Operands::None},
    {-26, "SPDISTNORM", Operands::None},
    {-25, "SPTABLEINST", Operands::None},
    {-24, "SPTABLEOUTC", Operands::None},
    {-23, "SPTABLERNDV", Operands::None},
    {-22, "SPTABLESHAPE", Operands::None},
    {-21, "SPSTGRNDV", Operands::None},
    {-20, "SPSTGVAR", Operands::None},
    {-19, "BEGINGEN", Operands::None},
    {-18, "STOPGEN", Operands::None},
    {-17, "NOP", Operands::None},
    {-16, "LINEMARK", Operands::Integer},
    {-15, "NOP )", Operands::Integer},
    {-14, "PRIORITY", Operands::None},
    {-13, "SEMIC", Operands::None},
    {-12, "SLBND", Operands::None},
    {-11, "SUBND", Operands::None},
    {-10, "BND", Operands::None},
    {-9, "FREE", Operands::None},
    {-8, "BIN", Operands::None},
    {-7, "ROWNAME", Operands::Row},
    {-6, "GIN", Operands::None},
    {-5, "BEGCND", Operands::None},
    {-4, "ENDCND", Operands::None},
    {-3, "BEGFOR", Operands::None},
    {-2, "ENDFOR", Operands::None},
    {-1, "BEGROW", Operands::None},
    {0, "ENDROW", Operands::RowType},
    {1, "PUSHN", Operands::Double},
    {2, "PUSHV", Operands::Variable},
    {3, "PUSHS", Operands::AttributeSet},
    {4, "PUSHX", Operands::Integer},
    {5, "PUSHZ", Operands::Integer},
    {6, "SETUP", Operands::Set},
    {7, "GETNEXT", Operands::Integer},
    {8, "GOTO", Operands::Integer},
    {9, "IFGOTO", Operands::Integer},
    {10, "POPSET", Operands::None},
    {11, "PUSH INF", Operands::None},
    {12, "PUSH ATX", Operands::Integer},
    {13, "PUSH STR", Operands::Text},
    {14, "WRITEFOR", Operands::Integer},
    {15, "PUSHSETN", Operands::SetOrNone},
    {16, "PUSHSR", Operands::Row},
    {17, "SOLVE", Operands::SubmodelList},
    {18, "X", Operands::NoInstruction},
    {19, "X", Operands::NoInstruction},
    {20, "X", Operands::NoInstruction},
    {21, "NEGATE", Operands::None},
    {22, "NOT", Operands::None},
    {23, "X", Operands::NoInstruction},
    {24, "X", Operands::NoInstruction},
    {25, "X", Operands::NoInstruction},
    {26, "X", Operands::NoInstruction},
    {27, "X", Operands::NoInstruction},
    {28, "X", Operands::NoInstruction},
    {29, "X", Operands::NoInstruction},
    {30, "X", Operands::NoInstruction},
    {31, "ADD", Operands::None},
    {32, "SUB", Operands::None},
    {33, "MUL", Operands::None},
    {34, "DIV", Operands::None},
    {35, "POW", Operands::None},
    {36, "CMPEQ", Operands::None},
    {37, "CMPNE", Operands::None},
    {38, "CMPLE", Operands::None},
    {39, "CMPGE", Operands::None},
    {40, "CMPLT", Operands::None},
    {41, "CMPGT", Operands::None},
    {42, "AND", Operands::None},
    {43, "OR", Operands::None},
    {44, "MAX", Operands::None},
    {45, "MIN", Operands::None},
    {46, "X", Operands::NoInstruction},
    {47, "X", Operands::NoInstruction},
    {48, "X", Operands::NoInstruction},
    {49, "X", Operands::NoInstruction},
    {50, "X", Operands::NoInstruction},
    {51, "ABS", Operands::None},
    {52, "SIN", Operands::None},
    {53, "COS", Operands::None},
    {54, "TAN", Operands::None},
    {55, "LOG", Operands::None},
    {56, "EXP", Operands::None},
    {57, "FPA", Operands::None},
    {58, "FPL", Operands::None},
    {59, "PSN", Operands::None},
    {60, "PSL", Operands::None},
    {61, "PBN", Operands::None},
    {62, "PEL", Operands::None},
    {63, "PEB", Operands::None},
    {64, "PPS", Operands::None},
    {65, "PPL", Operands::None},
    {66, "PFS", Operands::None},
    {67, "PTD", Operands::None},
    {68, "PCX", Operands::None},
    {69, "PFD", Operands::None},
    {70, "LGM", Operands::None},
    {71, "SIGN", Operands::None},
    {72, "FLOOR", Operands::None},
    {73, "PHG", Operands::None},
    {74, "WRAP", Operands::None},
    {75, "SMAX", Operands::Integer},
    {76, "SMIN", Operands::Integer},
    {77, "RAND", Operands::None},
    {78, "USER", Operands::Integer},
    {79, "IN", Operands::Set},
    {80, "IF", Operands::None},
    {81, "SQRT", Operands::None},
    {82, "POW", Operands::None},
    {83, "SQR", Operands::None},
    {84, "MOD", Operands::None},
    {85, "DUAL", Operands::None},
    {86, "STATUS", Operands::None},
    {87, "RANGEU", Operands::None},
    {88, "RANGED", Operands::None},
    {89, "FORMAT", Operands::None},
    {90, "STRLEN", Operands::None},
    {91, "NEWLINE", Operands::None},
    {92, "ITERS", Operands::None},
    {93, "NAME", Operands::None},
    {94, "WRITE", Operands::Integer},
    {95, "INDEX", Operands::SetOrNone},
    {96, "NONZ", Operands::None},
    {97, "TYPE", Operands::None},
    {98, "CLASS", Operands::None},
    {99, "IFC", Operands::None},
    {100, "SET", Operands::Integer},
    {101, "STOP", Operands::Integer},
    {102, "OKBOX", Operands::Integer},
    {103, "PAUSE", Operands::Integer},
    {104, "DIVERT", Operands::Integer},
    {105, "RELEASE", Operands::None},
    {106, "APISET", Operands::Integer},
    {107, "NORMSINV", Operands::None},
    {108, "LOG10", Operands::None},
    {109, "PI", Operands::None},
    {110, "ATAN2", Operands::None},
    {111, "ATAN", Operands::None},
    {112, "ASIN", Operands::None},
    {113, "ACOS", Operands::None},
    {114, "NORMSDENS", Operands::None},
    {115, "NORMINV", Operands::None},
    {116, "TRIAINV", Operands::None},
    {117, "EXPOINV", Operands::None},
    {118, "UNIFINV", Operands::None},
    {119, "MULTINV", Operands::Integer},
    {120, "SINH", Operands::None},
    {121, "COSH", Operands::None},
    {122, "TANH", Operands::None},
    {123, "ASINH", Operands::None},
    {124, "ACOSH", Operands::None},
    {125, "ATANH", Operands::None},
    {126, "LOGB", Operands::None},
    {127, "TIME", Operands::None},
    {128, "OBJBND", Operands::None},
    {129, "SOLU", Operands::Integer},
    {130, "SPLOADSCENE", Operands::None},
    {131, "SPNMSCEN", Operands::None},
    {132, "SPPRSCEN", Operands::None},
    {133, "X", Operands::NoInstruction},
    {134, "X", Operands::NoInstruction},
    {135, "X", Operands::NoInstruction},
    {136, "X", Operands::NoInstruction},
    {137, "X", Operands::NoInstruction},
    {138, "X", Operands::NoInstruction},
    {139, "X", Operands::NoInstruction},
    {140, "PROCPTR", Operands::Integer},
    {141, "OLE", Operands::DataIO},
    {142, "ODBC", Operands::DataIO},
    {143, "TEXT", Operands::DataIO},
    {144, "X", Operands::NoInstruction},
    {145, "X", Operands::NoInstruction},
    {146, "X", Operands::NoInstruction},
    {147, "X", Operands::NoInstruction},
    {148, "X", Operands::NoInstruction},
    {149, "X", Operands::NoInstruction},
    {150, "DEBUG", Operands::SubmodelList},
    {151, "PICTURE", Operands::SubmodelList},
    {152, "SMPI", Operands::Integer},
    {153, "GEN", Operands::SubmodelList},
    {154, "RANK", Operands::RankList},
    {155, "PSHATREF", Operands::AttributeRef},
    {156, "PSHSTREF", Operands::SetRef},
    {157, "X", Operands::NoInstruction},
    {158, "X", Operands::NoInstruction},
    {159, "POINTER", Operands::DataIO},
    {160, "ROWVEC", Operands::Row},
    {161, "SIZE", Operands::Set},
    {162, "DUPETOS", Operands::None},
    {163, "GENXDE", Operands::SubmodelList},
    {164, "GENDUAL", Operands::SubmodelList},
    {165, "SMPS", Operands::Integer},
    {166, "GENSCEN", Operands::Integer},
    {167, "PUSHSUBM", Operands::Submodel},
    {168, "STATS", Operands::SubmodelList},
    {169, "CHART", Operands::Integer},
    {170, "SYSTEM", Operands::None},
    {171, "PBETAPDF", Operands::None},
    {172, "PCACYPDF", Operands::None},
    {173, "PCHISPDF", Operands::None},
    {174, "PEXPOPDF", Operands::None},
    {175, "PFDSTPDF", Operands::None},
    {176, "PGAMMPDF", Operands::None},
    {177, "PGMBLPDF", Operands::None},
    {178, "PLAPLPDF", Operands::None},
    {179, "PLGSTPDF", Operands::None},
    {180, "PLOGNPDF", Operands::None},
    {181, "PNORMPDF", Operands::None},
    {182, "PPRTOPDF", Operands::None},
    {183, "PSTUTPDF", Operands::None},
    {184, "PTRIAPDF", Operands::None},
    {185, "PUNIFPDF", Operands::None},
    {186, "PWEIBPDF", Operands::None},
    {187, "PBINOPDF", Operands::None},
    {188, "PGEOMPDF", Operands::None},
    {189, "PHYPGPDF", Operands::None},
    {190, "PLOGRPDF", Operands::None},
    {191, "PNEGBPDF", Operands::None},
    {192, "PPOISPDF", Operands::None},
    {193, "PBTBNPDF", Operands::None},
    {194, "PSMSTPDF", Operands::None},
    {195, "PBETAINV", Operands::None},
    {196, "PCACYINV", Operands::None},
    {197, "PCHISINV", Operands::None},
    {198, "PEXPOINV", Operands::None},
    {199, "PFDSTINV", Operands::None},
    {200, "PGAMMINV", Operands::None},
    {201, "PGMBLINV", Operands::None},
    {202, "PLAPLINV", Operands::None},
    {203, "PLGSTINV", Operands::None},
    {204, "PLOGNINV", Operands::None},
    {205, "PNORMINV", Operands::None},
    {206, "PPRTOINV", Operands::None},
    {207, "PSTUTINV", Operands::None},
    {208, "PTRIAINV", Operands::None},
    {209, "PUNIFINV", Operands::None},
    {210, "PWEIBINV", Operands::None},
    {211, "PBINOINV", Operands::None},
    {212, "PGEOMINV", Operands::None},
    {213, "PHYPGINV", Operands::None},
    {214, "PLOGRINV", Operands::None},
    {215, "PNEGBINV", Operands::None},
    {216, "PPOISINV", Operands::None},
    {217, "PBTBNINV", Operands::None},
    {218, "PSMSTINV", Operands::None},
    {219, "PBETACDF", Operands::None},
    {220, "PCACYCDF", Operands::None},
    {221, "PCHISCDF", Operands::None},
    {222, "PEXPOCDF", Operands::None},
    {223, "PFDSTCDF", Operands::None},
    {224, "PGAMMCDF", Operands::None},
    {225, "PGMBLCDF", Operands::None},
    {226, "PLAPLCDF", Operands::None},
    {227, "PLGSTCDF", Operands::None},
    {228, "PLOGNCDF", Operands::None},
    {229, "PNORMCDF", Operands::None},
    {230, "PPRTOCDF", Operands::None},
    {231, "PSTUTCDF", Operands::None},
    {232, "PTRIACDF", Operands::None},
    {233, "PUNIFCDF", Operands::None},
    {234, "PWEIBCDF", Operands::None},
    {235, "PBINOCDF", Operands::None},
    {236, "PGEOMCDF", Operands::None},
    {237, "PHYPGCDF", Operands::None},
    {238, "PLOGRCDF", Operands::None},
    {239, "PNEGBCDF", Operands::None},
    {240, "PPOISCDF", Operands::None},
    {241, "PBTBNCDF", Operands::None},
    {242, "PSMSTCDF", Operands::None},
    {243, "X", Operands::NoInstruction},
    {244, "X", Operands::NoInstruction},
    {245, "X", Operands::NoInstruction},
    {246, "X", Operands::NoInstruction},
    {247, "X", Operands::NoInstruction},
    {248, "X", Operands::NoInstruction},
    {249, "X", Operands::NoInstruction},
    {250, "CONVEXROW", Operands::None},
    {251, "QCONVEXROW", Operands::None},
    {252, "CONCAVEROW", Operands::None},
    {253, "SPCHANCE", Operands::Integer},
    {254, "EXECPROC", Operands::Integer},
    {255, "INSERT", Operands::Set},
    {256, "CHARTBAR", Operands::Integer},
    {257, "CHARTBUBBLE", Operands::Integer},
    {258, "CHARTCONTOUR", Operands::Integer},
    {259, "CHARTCURVE", Operands::Integer},
    {260, "CHARTHIST", Operands::Integer},
    {261, "CHARTLINE", Operands::Integer},
    {262, "CHARTNETARC", Operands::Integer},
    {263, "CHARTNETNODE", Operands::Integer},
    {264, "CHARTPIE", Operands::Integer},
    {265, "CHARTRADAR", Operands::Integer},
    {266, "CHARTSCATTER", Operands::Integer},
    {267, "CHARTSURFACE", Operands::Integer},
    {268, "CHARTPCURVE", Operands::Integer},
    {269, "CHARTPCONTOU", Operands::Integer},
    {270, "CHARTPSURFAC", Operands::Integer},
    {271, "CHARTTORNADO", Operands::Integer},
    {272, "PUSHDEFARG", Operands::None},
    {273, "X", Operands::NoInstruction},
    {274, "X", Operands::NoInstruction},
    {275, "X", Operands::NoInstruction},
    {276, "X", Operands::NoInstruction},
    {277, "X", Operands::NoInstruction},
    {278, "X", Operands::NoInstruction},
    {279, "X", Operands::NoInstruction},
    {280, "YMD2STM", Operands::None},
    {281, "STM2YR", Operands::None},
    {282, "STM2MON", Operands::None},
    {283, "STM2DAY", Operands::None},
    {284, "STM2HR", Operands::None},
    {285, "STM2MIN", Operands::None},
    {286, "STM2SEC", Operands::None},
    {287, "STM2DWK", Operands::None},
    {288, "STMNOW", Operands::None},
    {289, "X", Operands::NoInstruction},
    {290, "X", Operands::NoInstruction},
    {291, "X", Operands::NoInstruction},
    {292, "X", Operands::NoInstruction},
    {293, "X", Operands::NoInstruction},
    {294, "X", Operands::NoInstruction},
    {295, "INTEGRAL", Operands::None},
    {296, "INT", Operands::None},
    {297, "ROUND", Operands::None},
    {298, "ROUNDUP", Operands::None},
    {299, "ROUNDDOWN", Operands::None},
    {300, "RIM", Operands::None},
    {301, "SPMEAN", Operands::None},
    {302, "SPSTDDEV", Operands::None},
    {303, "SPMIN", Operands::None},
    {304, "SPMAX", Operands::None},
    {305, "SORT", Operands::RankList},
};

namespace detail {
// Walks the table during compilation and reports whether each row sits at the index that
// opcode_info will compute for it and has a name that fits its cell. A row dropped or swapped in
// the middle would otherwise give later codes the wrong name and length without any error at run
// time.
constexpr bool opcodes_run_in_order() {
  for (int i = 0; i < OPCODE_COUNT; ++i) {
    // Index 0 must hold -66, index 66 must hold 0 and index 371 must hold 305. The code is
    // compared before the name is touched: a row left off the end would be zero-filled, with code
    // 0 and a null name, and the comparison fails there before the name is read.
    if (OPCODE_TABLE[i].code != FIRST_OPCODE + i) return false;
    // Counted by hand because std::strlen is not usable in a constant expression under the
    // standard.
    int n = 0;
    while (OPCODE_TABLE[i].name[n] != '\0') ++n;
    // An empty name is refused as well as one that is too long. Names such as SPTABLESHAPE and
    // CHARTCONTOUR use all 12 characters, so there is no room to lengthen them.
    if (n < 1 || n > 12) return false;
  }
  // Reached only after all 372 rows have passed both tests.
  return true;
}
}  // namespace detail
// Spells the number out so that moving either limit stops the build until the table has been
// looked at too.
static_assert(OPCODE_COUNT == 372, "one name cell per code -66..305");
// This is what allows opcode_info to index the table without searching it or comparing codes.
static_assert(detail::opcodes_run_in_order(), "entry i holds code i - 66, names of 1..12 characters");

// A range test, both ends included: -67 and 306 fail, while 18 passes although its row is marked
// NoInstruction. A true result therefore means that the table may be read for this code, not that
// an instruction exists.
inline constexpr bool is_opcode(std::int32_t code) { return code >= FIRST_OPCODE && code <= LAST_OPCODE; }
// Plain indexing with no range check, so a word taken from a list has to go through is_opcode
// first. Code 0 reads index 66 and code 305 index 371. The reference is to a constant table and
// stays valid for the whole run.
inline constexpr const OpcodeInfo& opcode_info(std::int32_t code) { return OPCODE_TABLE[code - FIRST_OPCODE]; }
// The 12-character name cell of an opcode (MODEL_INS_NAMES).
inline std::string_view opcode_name(std::int32_t code) { return opcode_info(code).name; }

// Opcode numbers.
namespace op {
// These numbers are written by hand next to the table, and each must equal the code of its row;
// only a few of them are compared with the table further down. Codes named "X" in the table have
// no constant here.
inline constexpr std::int32_t IMPORT = -66;
inline constexpr std::int32_t WARN = -65;
inline constexpr std::int32_t BLOCKROW = -64;
inline constexpr std::int32_t CARD = -63;
// The three SOS codes are not neighbours in order: SOS3 is -62 and SOS2 is -61, but SOS1 is -57
// with other declarations in between, so none of them can be computed from the digit.
inline constexpr std::int32_t SOS3 = -62;
inline constexpr std::int32_t SOS2 = -61;
// The only SPDIST code with an inline operand, which makes it 2 words long where the others take
// 1.
inline constexpr std::int32_t SPDISTTABLE = -60;
// Opening and closing declarations come as neighbours, the closing code one higher: -59 and -58
// here, then -5 and -4, -3 and -2, and -1 and 0 further down.
inline constexpr std::int32_t BEGSUBSCR = -59;
inline constexpr std::int32_t ENDSUBSCR = -58;
inline constexpr std::int32_t SOS1 = -57;
// From here to SPDISTUNIF the SPDIST codes run without a gap, -56 to -32. A range test over them
// misses SPDISTTABLE at -60 and SPDISTNORM at -26.
inline constexpr std::int32_t SPDISTSMST = -56;
inline constexpr std::int32_t SPDISTBTBN = -55;
inline constexpr std::int32_t SPDISTWLCX = -54;
inline constexpr std::int32_t SPDISTWEIB = -53;
inline constexpr std::int32_t SPDISTSTPA = -52;
inline constexpr std::int32_t SPDISTPRTO = -51;
inline constexpr std::int32_t SPDISTLGST = -50;
inline constexpr std::int32_t SPDISTLOGN = -49;
inline constexpr std::int32_t SPDISTLAPL = -48;
inline constexpr std::int32_t SPDISTGMBL = -47;
inline constexpr std::int32_t SPDISTGAMM = -46;
inline constexpr std::int32_t SPDISTCACY = -45;
inline constexpr std::int32_t SPDISTBETA = -44;
inline constexpr std::int32_t SPDISTLOGR = -43;
inline constexpr std::int32_t SPDISTNEGB = -42;
inline constexpr std::int32_t SPDISTSTUT = -41;
inline constexpr std::int32_t SPDISTHYPG = -40;
inline constexpr std::int32_t SPDISTGEOM = -39;
inline constexpr std::int32_t SPDISTFDST = -38;
inline constexpr std::int32_t SPDISTEXPO = -37;
inline constexpr std::int32_t SPDISTCHIS = -36;
inline constexpr std::int32_t SPDISTPOIS = -35;
inline constexpr std::int32_t SPDISTBINO = -34;
inline constexpr std::int32_t SPDISTTRIA = -33;
inline constexpr std::int32_t SPDISTUNIF = -32;
// The three SPCORR codes, -31 to -29, lie between SPDISTUNIF and SPDISTNORM, so a range stretched
// from one to the other would take them in.
inline constexpr std::int32_t SPCORRSPEARM = -31;
inline constexpr std::int32_t SPCORRKENDAL = -30;
inline constexpr std::int32_t SPCORRPEARSO = -29;
inline constexpr std::int32_t SPSTGROW = -28;
inline constexpr std::int32_t SPSAMPSIZE = -27;
// Stands apart from the other SPDIST codes and has to be named separately wherever they are tested
// as a range.
inline constexpr std::int32_t SPDISTNORM = -26;
inline constexpr std::int32_t SPTABLEINST = -25;
inline constexpr std::int32_t SPTABLEOUTC = -24;
inline constexpr std::int32_t SPTABLERNDV = -23;
inline constexpr std::int32_t SPTABLESHAPE = -22;
inline constexpr std::int32_t SPSTGRNDV = -21;
inline constexpr std::int32_t SPSTGVAR = -20;
inline constexpr std::int32_t BEGINGEN = -19;
inline constexpr std::int32_t STOPGEN = -18;
// A single word, unlike NOP_RPAREN, which brings an operand; the two cannot replace each other in
// place.
inline constexpr std::int32_t NOP = -17;
// Carries an integer although it is a declaration, so a reader that skips it must step over 2
// words, or the integer would be taken for the next opcode.
inline constexpr std::int32_t LINEMARK = -16;
// The table name is "NOP )", which is no C++ identifier, hence the different spelling. It takes 2
// words.
inline constexpr std::int32_t NOP_RPAREN = -15;
inline constexpr std::int32_t PRIORITY = -14;
inline constexpr std::int32_t SEMIC = -13;
inline constexpr std::int32_t SLBND = -12;
inline constexpr std::int32_t SUBND = -11;
inline constexpr std::int32_t BND = -10;
inline constexpr std::int32_t FREE = -9;
inline constexpr std::int32_t BIN = -8;
// Followed by a row number. Together with SPDISTTABLE, LINEMARK, NOP_RPAREN and ENDROW it is one
// of the five declarations that carry an operand; the rest are a single word.
inline constexpr std::int32_t ROWNAME = -7;
inline constexpr std::int32_t GIN = -6;
inline constexpr std::int32_t BEGCND = -5;
inline constexpr std::int32_t ENDCND = -4;
inline constexpr std::int32_t BEGFOR = -3;
inline constexpr std::int32_t ENDFOR = -2;
// One word, while its partner ENDROW takes 2: the row type is given only when the row closes.
inline constexpr std::int32_t BEGROW = -1;
// Zero is a genuine opcode, so a zero word cannot serve as an end mark or as "no instruction". A
// run of zeroed words reads as one ENDROW after another, each with row type 0.
inline constexpr std::int32_t ENDROW = 0;
// The constant itself follows in the list, stored as DOUBLE_TO_INTS writes it; INTS_TO_DOUBLE on
// the word behind the opcode gives it back.
inline constexpr std::int32_t PUSHN = 1;
inline constexpr std::int32_t PUSHV = 2;
// Takes 3 words: the attribute number comes first, then the set number.
inline constexpr std::int32_t PUSHS = 3;
inline constexpr std::int32_t PUSHX = 4;
inline constexpr std::int32_t PUSHZ = 5;
inline constexpr std::int32_t SETUP = 6;
inline constexpr std::int32_t GETNEXT = 7;
// For instruction_words this is an ordinary 2-word instruction. Walking a list by length passes
// through the code behind a jump as well, whether or not it would be run.
inline constexpr std::int32_t GOTO = 8;
inline constexpr std::int32_t IFGOTO = 9;
inline constexpr std::int32_t POPSET = 10;
// This name and the next two have a blank in the table and an underscore here, so text taken from
// opcode_name does not always match the identifier.
inline constexpr std::int32_t PUSH_INF = 11;
inline constexpr std::int32_t PUSH_ATX = 12;
// The length varies with the text: 10 characters need 3 text words and give 5 words in all.
inline constexpr std::int32_t PUSH_STR = 13;
inline constexpr std::int32_t WRITEFOR = 14;
inline constexpr std::int32_t PUSHSETN = 15;
inline constexpr std::int32_t PUSHSR = 16;
// Shares the submodel-list layout with DEBUG, PICTURE, GEN, GENXDE, GENDUAL and STATS.
inline constexpr std::int32_t SOLVE = 17;
inline constexpr std::int32_t NEGATE = 21;
inline constexpr std::int32_t NOT = 22;
inline constexpr std::int32_t ADD = 31;
inline constexpr std::int32_t SUB = 32;
inline constexpr std::int32_t MUL = 33;
inline constexpr std::int32_t DIV = 34;
// Not the same code as POW_FN at 82, although both are listed as "POW". Code that handles one of
// them does not catch the other.
inline constexpr std::int32_t POW = 35;
inline constexpr std::int32_t CMPEQ = 36;
inline constexpr std::int32_t CMPNE = 37;
inline constexpr std::int32_t CMPLE = 38;
inline constexpr std::int32_t CMPGE = 39;
inline constexpr std::int32_t CMPLT = 40;
inline constexpr std::int32_t CMPGT = 41;
inline constexpr std::int32_t AND = 42;
inline constexpr std::int32_t OR = 43;
// MAX and MIN have no inline operand, whereas SMAX and SMIN carry an integer, so exchanging one
// for the other also changes the length from 1 word to 2.
inline constexpr std::int32_t MAX = 44;
inline constexpr std::int32_t MIN = 45;
inline constexpr std::int32_t ABS = 51;
inline constexpr std::int32_t SIN = 52;
inline constexpr std::int32_t COS = 53;
inline constexpr std::int32_t TAN = 54;
inline constexpr std::int32_t LOG = 55;
inline constexpr std::int32_t EXP = 56;
inline constexpr std::int32_t FPA = 57;
inline constexpr std::int32_t FPL = 58;
inline constexpr std::int32_t PSN = 59;
inline constexpr std::int32_t PSL = 60;
inline constexpr std::int32_t PBN = 61;
inline constexpr std::int32_t PEL = 62;
inline constexpr std::int32_t PEB = 63;
inline constexpr std::int32_t PPS = 64;
inline constexpr std::int32_t PPL = 65;
inline constexpr std::int32_t PFS = 66;
inline constexpr std::int32_t PTD = 67;
inline constexpr std::int32_t PCX = 68;
inline constexpr std::int32_t PFD = 69;
inline constexpr std::int32_t LGM = 70;
inline constexpr std::int32_t SIGN = 71;
inline constexpr std::int32_t FLOOR = 72;
inline constexpr std::int32_t PHG = 73;
inline constexpr std::int32_t WRAP = 74;
inline constexpr std::int32_t SMAX = 75;
inline constexpr std::int32_t SMIN = 76;
inline constexpr std::int32_t RAND = 77;
inline constexpr std::int32_t USER = 78;
// Followed by a set number, unlike the other tests such as CMPEQ, which are a single word.
inline constexpr std::int32_t IN = 79;
// Has no operand and therefore holds no jump offset; the conditional jump is IFGOTO, with 2 words.
inline constexpr std::int32_t IF = 80;
inline constexpr std::int32_t SQRT = 81;
// Named apart from POW because C++ needs two identifiers; in a listing only the number tells them
// apart.
inline constexpr std::int32_t POW_FN = 82;
inline constexpr std::int32_t SQR = 83;
inline constexpr std::int32_t MOD = 84;
inline constexpr std::int32_t DUAL = 85;
inline constexpr std::int32_t STATUS = 86;
inline constexpr std::int32_t RANGEU = 87;
inline constexpr std::int32_t RANGED = 88;
inline constexpr std::int32_t FORMAT = 89;
inline constexpr std::int32_t STRLEN = 90;
inline constexpr std::int32_t NEWLINE = 91;
inline constexpr std::int32_t ITERS = 92;
inline constexpr std::int32_t NAME = 93;
inline constexpr std::int32_t WRITE = 94;
inline constexpr std::int32_t INDEX = 95;
inline constexpr std::int32_t NONZ = 96;
inline constexpr std::int32_t TYPE = 97;
inline constexpr std::int32_t CLASS = 98;
inline constexpr std::int32_t IFC = 99;
// Despite the name its operand is of kind Integer, not Operands::Set.
inline constexpr std::int32_t SET = 100;
inline constexpr std::int32_t STOP = 101;
inline constexpr std::int32_t OKBOX = 102;
inline constexpr std::int32_t PAUSE = 103;
inline constexpr std::int32_t DIVERT = 104;
inline constexpr std::int32_t RELEASE = 105;
inline constexpr std::int32_t APISET = 106;
inline constexpr std::int32_t NORMSINV = 107;
inline constexpr std::int32_t LOG10 = 108;
inline constexpr std::int32_t PI = 109;
inline constexpr std::int32_t ATAN2 = 110;
inline constexpr std::int32_t ATAN = 111;
inline constexpr std::int32_t ASIN = 112;
inline constexpr std::int32_t ACOS = 113;
inline constexpr std::int32_t NORMSDENS = 114;
inline constexpr std::int32_t NORMINV = 115;
inline constexpr std::int32_t TRIAINV = 116;
inline constexpr std::int32_t EXPOINV = 117;
inline constexpr std::int32_t UNIFINV = 118;
// The one code between NORMSINV and LOGB that carries an inline integer; its neighbours are single
// words.
inline constexpr std::int32_t MULTINV = 119;
inline constexpr std::int32_t SINH = 120;
inline constexpr std::int32_t COSH = 121;
inline constexpr std::int32_t TANH = 122;
inline constexpr std::int32_t ASINH = 123;
inline constexpr std::int32_t ACOSH = 124;
inline constexpr std::int32_t ATANH = 125;
inline constexpr std::int32_t LOGB = 126;
inline constexpr std::int32_t TIME = 127;
inline constexpr std::int32_t OBJBND = 128;
inline constexpr std::int32_t SOLU = 129;
inline constexpr std::int32_t SPLOADSCENE = 130;
inline constexpr std::int32_t SPNMSCEN = 131;
inline constexpr std::int32_t SPPRSCEN = 132;
inline constexpr std::int32_t PROCPTR = 140;
// OLE, ODBC and TEXT are followed by the data-interface operands, and so is POINTER, which lies
// apart at 159. A test for these opcodes is better made on Operands::DataIO than on a range of
// codes.
inline constexpr std::int32_t OLE = 141;
inline constexpr std::int32_t ODBC = 142;
inline constexpr std::int32_t TEXT = 143;
inline constexpr std::int32_t DEBUG = 150;
inline constexpr std::int32_t PICTURE = 151;
// Takes an integer although the codes on both sides of it take submodel lists.
inline constexpr std::int32_t SMPI = 152;
inline constexpr std::int32_t GEN = 153;
// Followed by pairs, like SORT at 305; the two are the only users of the RankList layout.
inline constexpr std::int32_t RANK = 154;
inline constexpr std::int32_t PSHATREF = 155;
inline constexpr std::int32_t PSHSTREF = 156;
inline constexpr std::int32_t POINTER = 159;
inline constexpr std::int32_t ROWVEC = 160;
inline constexpr std::int32_t SIZE = 161;
inline constexpr std::int32_t DUPETOS = 162;
inline constexpr std::int32_t GENXDE = 163;
inline constexpr std::int32_t GENDUAL = 164;
inline constexpr std::int32_t SMPS = 165;
// Carries a plain integer, unlike GEN, GENXDE and GENDUAL, which are followed by a submodel list.
inline constexpr std::int32_t GENSCEN = 166;
inline constexpr std::int32_t PUSHSUBM = 167;
inline constexpr std::int32_t STATS = 168;
inline constexpr std::int32_t CHART = 169;
inline constexpr std::int32_t SYSTEM = 170;
// Starts three blocks of 24 codes that list the same distributions in the same order: PDF from
// 171, INV from 195 and CDF from 219. The matching INV code is thus 24 higher and the CDF code 48
// higher, as with PNORMPDF 181, PNORMINV 205 and PNORMCDF 229. A code inserted into one block
// alone would break that correspondence.
inline constexpr std::int32_t PBETAPDF = 171;
inline constexpr std::int32_t PCACYPDF = 172;
inline constexpr std::int32_t PCHISPDF = 173;
inline constexpr std::int32_t PEXPOPDF = 174;
inline constexpr std::int32_t PFDSTPDF = 175;
inline constexpr std::int32_t PGAMMPDF = 176;
inline constexpr std::int32_t PGMBLPDF = 177;
inline constexpr std::int32_t PLAPLPDF = 178;
inline constexpr std::int32_t PLGSTPDF = 179;
inline constexpr std::int32_t PLOGNPDF = 180;
inline constexpr std::int32_t PNORMPDF = 181;
inline constexpr std::int32_t PPRTOPDF = 182;
inline constexpr std::int32_t PSTUTPDF = 183;
inline constexpr std::int32_t PTRIAPDF = 184;
inline constexpr std::int32_t PUNIFPDF = 185;
inline constexpr std::int32_t PWEIBPDF = 186;
inline constexpr std::int32_t PBINOPDF = 187;
inline constexpr std::int32_t PGEOMPDF = 188;
inline constexpr std::int32_t PHYPGPDF = 189;
inline constexpr std::int32_t PLOGRPDF = 190;
inline constexpr std::int32_t PNEGBPDF = 191;
inline constexpr std::int32_t PPOISPDF = 192;
inline constexpr std::int32_t PBTBNPDF = 193;
inline constexpr std::int32_t PSMSTPDF = 194;
// Second block of 24. The SPDIST declarations do not follow this order, so they cannot be mapped
// to these codes by a fixed offset.
inline constexpr std::int32_t PBETAINV = 195;
inline constexpr std::int32_t PCACYINV = 196;
inline constexpr std::int32_t PCHISINV = 197;
inline constexpr std::int32_t PEXPOINV = 198;
inline constexpr std::int32_t PFDSTINV = 199;
inline constexpr std::int32_t PGAMMINV = 200;
inline constexpr std::int32_t PGMBLINV = 201;
inline constexpr std::int32_t PLAPLINV = 202;
inline constexpr std::int32_t PLGSTINV = 203;
inline constexpr std::int32_t PLOGNINV = 204;
inline constexpr std::int32_t PNORMINV = 205;
inline constexpr std::int32_t PPRTOINV = 206;
inline constexpr std::int32_t PSTUTINV = 207;
inline constexpr std::int32_t PTRIAINV = 208;
inline constexpr std::int32_t PUNIFINV = 209;
inline constexpr std::int32_t PWEIBINV = 210;
inline constexpr std::int32_t PBINOINV = 211;
inline constexpr std::int32_t PGEOMINV = 212;
inline constexpr std::int32_t PHYPGINV = 213;
inline constexpr std::int32_t PLOGRINV = 214;
inline constexpr std::int32_t PNEGBINV = 215;
inline constexpr std::int32_t PPOISINV = 216;
inline constexpr std::int32_t PBTBNINV = 217;
inline constexpr std::int32_t PSMSTINV = 218;
// Third block of 24, ending with PSMSTCDF at 242.
inline constexpr std::int32_t PBETACDF = 219;
inline constexpr std::int32_t PCACYCDF = 220;
inline constexpr std::int32_t PCHISCDF = 221;
inline constexpr std::int32_t PEXPOCDF = 222;
inline constexpr std::int32_t PFDSTCDF = 223;
inline constexpr std::int32_t PGAMMCDF = 224;
inline constexpr std::int32_t PGMBLCDF = 225;
inline constexpr std::int32_t PLAPLCDF = 226;
inline constexpr std::int32_t PLGSTCDF = 227;
inline constexpr std::int32_t PLOGNCDF = 228;
inline constexpr std::int32_t PNORMCDF = 229;
inline constexpr std::int32_t PPRTOCDF = 230;
inline constexpr std::int32_t PSTUTCDF = 231;
inline constexpr std::int32_t PTRIACDF = 232;
inline constexpr std::int32_t PUNIFCDF = 233;
inline constexpr std::int32_t PWEIBCDF = 234;
inline constexpr std::int32_t PBINOCDF = 235;
inline constexpr std::int32_t PGEOMCDF = 236;
inline constexpr std::int32_t PHYPGCDF = 237;
inline constexpr std::int32_t PLOGRCDF = 238;
inline constexpr std::int32_t PNEGBCDF = 239;
inline constexpr std::int32_t PPOISCDF = 240;
inline constexpr std::int32_t PBTBNCDF = 241;
inline constexpr std::int32_t PSMSTCDF = 242;
inline constexpr std::int32_t CONVEXROW = 250;
inline constexpr std::int32_t QCONVEXROW = 251;
inline constexpr std::int32_t CONCAVEROW = 252;
inline constexpr std::int32_t SPCHANCE = 253;
inline constexpr std::int32_t EXECPROC = 254;
// The operand is a set number, so the instruction takes 2 words.
inline constexpr std::int32_t INSERT = 255;
// The sixteen codes from here to CHARTTORNADO, 256 to 271, are contiguous, and each carries one
// integer. CHART itself is at 169, outside this range.
inline constexpr std::int32_t CHARTBAR = 256;
inline constexpr std::int32_t CHARTBUBBLE = 257;
inline constexpr std::int32_t CHARTCONTOUR = 258;
inline constexpr std::int32_t CHARTCURVE = 259;
inline constexpr std::int32_t CHARTHIST = 260;
inline constexpr std::int32_t CHARTLINE = 261;
inline constexpr std::int32_t CHARTNETARC = 262;
inline constexpr std::int32_t CHARTNETNODE = 263;
inline constexpr std::int32_t CHARTPIE = 264;
inline constexpr std::int32_t CHARTRADAR = 265;
inline constexpr std::int32_t CHARTSCATTER = 266;
inline constexpr std::int32_t CHARTSURFACE = 267;
inline constexpr std::int32_t CHARTPCURVE = 268;
inline constexpr std::int32_t CHARTPCONTOU = 269;
inline constexpr std::int32_t CHARTPSURFAC = 270;
inline constexpr std::int32_t CHARTTORNADO = 271;
// PUSHDEFARG: an argument left empty between two commas of a chart function
// (the value stack gets an omitted-argument slot).
inline constexpr std::int32_t PUSHDEFARG = 272;
// The nine codes 280 to 288 have no inline operands; their inputs, where they have any, come from
// the value stack.
inline constexpr std::int32_t YMD2STM = 280;
inline constexpr std::int32_t STM2YR = 281;
inline constexpr std::int32_t STM2MON = 282;
inline constexpr std::int32_t STM2DAY = 283;
inline constexpr std::int32_t STM2HR = 284;
inline constexpr std::int32_t STM2MIN = 285;
inline constexpr std::int32_t STM2SEC = 286;
inline constexpr std::int32_t STM2DWK = 287;
inline constexpr std::int32_t STMNOW = 288;
inline constexpr std::int32_t INTEGRAL = 295;
// INT, ROUND, ROUNDUP and ROUNDDOWN are single words and separate from FLOOR, which is at 72.
inline constexpr std::int32_t INT = 296;
inline constexpr std::int32_t ROUND = 297;
inline constexpr std::int32_t ROUNDUP = 298;
inline constexpr std::int32_t ROUNDDOWN = 299;
inline constexpr std::int32_t RIM = 300;
inline constexpr std::int32_t SPMEAN = 301;
inline constexpr std::int32_t SPSTDDEV = 302;
inline constexpr std::int32_t SPMIN = 303;
inline constexpr std::int32_t SPMAX = 304;
// Equal to LAST_OPCODE, so this is the last row of the table.
inline constexpr std::int32_t SORT = 305;
}  // namespace op

// Ties a constant to its row: if the number or the row's operand kind were changed on one side
// only, the build would stop here.
static_assert(opcode_info(op::LINEMARK).operands == Operands::Integer);
// A different kind here would give PUSH_STR a length that ignores its text, and the characters
// would then be read as opcodes.
static_assert(opcode_info(op::PUSH_STR).operands == Operands::Text);
// Keeps the two rows named "POW" from being mixed up, which their names alone would not reveal.
static_assert(opcode_info(op::POW_FN).code == 82 && opcode_info(op::POW).code == 35);

// Row types carried by ENDROW.
namespace row_type {
// The sign carries no notion of validity: MINIMIZE and GREATER are negative and EQUAL is zero. A
// closed equality row therefore ends in two zero words, the ENDROW opcode and its row type.
inline constexpr std::int32_t MINIMIZE = -2, GREATER = -1, EQUAL = 0, LESS = 1, MAXIMIZE = 2, DECLARATION = 3,
                              STOCHASTIC = 4;
}  // namespace row_type

// Directions of the data-interface opcodes (their first operand): 0 input,
// 1 output, 2 the written items of a following output begin to be collected
// (@TEXT( ..) or @OLE( ..) = @WRITE( ..) in a calculation section; no
// arguments, no pairs).
inline constexpr std::int32_t IO_INPUT = 0, IO_OUTPUT = 1, IO_BEGIN_WRITE_LIST = 2;
// The item word of an output pair that is passed over (data-interface opcodes).
inline constexpr std::int32_t IO_SKIP_ITEM = 0;
// Special output items of the data-interface opcodes.
inline constexpr std::int32_t IO_STATUS = -1, IO_ITERS = -2, IO_TIME = -3, IO_OBJBND = -4;
// The kind of an output pair whose object is a position in the index frame:
// the value of an index variable of the loops open where the statement runs.
inline constexpr std::int32_t IO_ITEM_INDEX_VALUE = 26;

// Words of a double constant: the double's bits are copied, not converted.
inline void DOUBLE_TO_INTS(double value, std::int32_t* words, int words_per_double) {
  // Copies the smaller of 8 bytes and the room in the words. K = 2 moves the whole double; with K
  // = 1 only its first 4 bytes in memory are stored, and with a K above 2 the further words keep
  // what they held. An exact round trip thus needs K of at least 2. Going through memcpy also
  // means that the words need no alignment for a double.
  std::memcpy(words, &value,
              sizeof(double) < static_cast<std::size_t>(words_per_double) * 4
                  ? sizeof(double)
                  : static_cast<std::size_t>(words_per_double) * 4);
}
inline double INTS_TO_DOUBLE(const std::int32_t* words, int words_per_double) {
  // Set to zero first because a K below 2 fills only part of it; the bytes not copied then have a
  // known value.
  double value = 0.0;
  // The size limit has to stay the same as in DOUBLE_TO_INTS, so that as many bytes are read back
  // as were written.
  std::memcpy(&value, words,
              sizeof(double) < static_cast<std::size_t>(words_per_double) * 4
                  ? sizeof(double)
                  : static_cast<std::size_t>(words_per_double) * 4);
  return value;
}

// Words of a text operand of length L (the length word and the text words).
inline constexpr std::int32_t text_operand_words(std::int32_t length) {
  // Adding 3 before the division rounds up: 4 characters give 1 text word, 5 give 2. A length of
  // zero or less has no text words, and only the length word itself is counted.
  return 1 + (length > 0 ? (length + 3) / 4 : 0);
}

// Number of words of the instruction whose opcode stands at code[p] (opcode
// word included), or 0 when the code has no instruction. `code` is 1-based:
// code[p] is the word at position p. Data-interface output pairs are counted
// by their right-hand count, skip markers passed over.
inline std::int64_t instruction_words(const std::int32_t* code, std::int64_t p, int words_per_double) {
  // The position has to be that of an opcode. Operands are not marked in any way, and an operand
  // of 5 looks just like PUSHZ, so a list must be walked from a known instruction start by adding
  // the returned lengths.
  const std::int32_t c = code[p];
  // Has to come before the table is read, since opcode_info does not check its index. A caller
  // that walks a list must treat the 0 as a stop: adding it to the position would never move on.
  if (!is_opcode(c)) return 0;
  // There is no default branch, so a compiler with switch warnings enabled can point out an
  // operand kind that was added to the enum but not given a length here.
  switch (opcode_info(c).operands) {
    case Operands::None: return 1;
    // These kinds differ in what their word means, not in size, so they share one result: the
    // opcode and one operand.
    case Operands::Integer:
    case Operands::RowType:
    case Operands::Variable:
    case Operands::Set:
    case Operands::SetOrNone:
    case Operands::Row:
    case Operands::Submodel:
    case Operands::AttributeRef:
    case Operands::SetRef: return 2;
    case Operands::AttributeSet: return 3;
    // A wrong K does not show here but at the next instruction, where part of the constant would
    // be read as an opcode or an opcode would be skipped.
    case Operands::Double: return 1 + words_per_double;
    // The leading 1 is the opcode; text_operand_words already includes the length word at p + 1.
    // With L = 10 this is 1 + 1 + 3 = 5.
    case Operands::Text: return 1 + text_operand_words(code[p + 1]);
    // A negative count is taken as zero, so the result never falls below 2 and a walk cannot go
    // backwards.
    case Operands::SubmodelList: return 2 + (code[p + 1] > 0 ? code[p + 1] : 0);
    // The count is widened to 64 bits before it is doubled, so a large count cannot overflow a
    // 32-bit product.
    case Operands::RankList: return 2 + 2 * static_cast<std::int64_t>(code[p + 1] > 0 ? code[p + 1] : 0);
    case Operands::DataIO: {
      // The opcode and its three fixed operands. From here on n is both the length so far and the
      // distance from p to the next pair.
      std::int64_t n = 4;
      // Only output, IO_OUTPUT, has pairs. For input and for the start of a write list the length
      // stays 4, whatever the counts say.
      if (code[p + 1] == 1) {
        // The loop header has no step because r counts real items and not rounds. With a right
        // count of 2 and the item words 5, 0 and -1, n goes from 4 to 6, 8 and 10 while r goes 1,
        // 1, 2, which gives 10 words. A right count of zero or less reads no pair.
        for (std::int32_t r = 0; r < code[p + 3];) {
          // The first word of a pair decides whether it counts. The special items such as
          // IO_STATUS are negative, not zero, and so count as real. The loop ends with the last
          // real item, so a skip pair placed after it would not be measured as part of this
          // instruction.
          if (code[p + n] != IO_SKIP_ITEM) ++r;
          // Done for skipped pairs as well, since they take up their two words in the list all the
          // same.
          n += 2;
        }
      }
      return n;
    }
    // The code lies within the table but has no layout, so it gives the same answer as a word
    // outside the opcode range.
    case Operands::NoInstruction: return 0;
  }
  // Reached only if a row held a value outside the enum's named kinds; it also gives every path
  // through the function a return value.
  return 0;
}

}  // namespace tv
