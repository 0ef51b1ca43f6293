// The message catalogue: the text of every message number, one entry each.
#include "kernel/message_catalogue.h"

#include <algorithm>
#include <iterator>

namespace tv {
namespace {

using E = MsgEnding;

// Sorted by number.
constexpr MessageEntry CATALOGUE[] = {
    {0, E::Plain, false, "  The model generator ran out of memory."},
    {1, E::Plain, false, "  Too many lines of text in model."},
    {2, E::Plain, false, "  Too many characters in model text."},
    {3, E::Plain, false,
     "  Overlength line, characters may have been lost off end.\n"
     "  Use carriage returns to break up over several input lines\n"
     "  so that line length does not exceed:{CAP:4}\n"
     "\n"
     " {T2:40}"},
    {4, E::Plain, false, "  Valid lines are 1 to{LINES:6}. Type 'ALL' to reference all lines."},
    {5, E::Plain, false, "  There is no current model."},
    {6, E::Plain, false, "  Too many nested TAKE commands."},
    {7, E::Plain, false,
     " Unable to open file:\n"
     "    {T1}"},
    {8, E::Plain, false, "  Too many consecutive command errors.  Revert to terminal input."},
    {11, E::Plain, false,
     "  Invalid input.  A syntax error has occurred.\n"
     "\n"
     "{POS}"},
    {12, E::Position, false, "  Missing right parenthesis."},
    {13, E::Plain, false,
     "  A specified spreadsheet range was not found.\n"
     "     {T2}"},
    {14, E::Position, false, "  Not enough temporary operator stack space."},
    {15, E::Position, false, "  No relational operator found."},
    {16, E::Position, false,
     "  All model objects must have the same parent set for this\n"
     "  operation."},
    {17, E::Position, false, "  Not enough index stack space."},
    {18, E::Position, false, "  Out of set stack space."},
    {19, E::Position, false, "  Invalid use of @INDEX() function."},
    {20, E::Position, false, "  Improper use of set name."},
    {21, E::Position, false, "  Improper use of attribute name."},
    {22, E::Position, false, "  Too many inequality or equality relations."},
    {23, E::Position, false, "  Improper number of arguments."},
    {24, E::Position, false, "  Invalid set name."},
    {26, E::Position, false, "  Improper number of index variables."},
    {27, E::Position, false,
     "  The following spreadsheet range is discontinuous:\n"
     "     {T2}"},
    {28, E::Position, false, "  Invalid use of a row name."},
    {29, E::Position, false,
     "  Invalid number of initialization values in a DATA/INIT/CALC\n"
     "  statement.  The required number of values is:{I2:12}."},
    {30, E::Position, false, "  A general failure occurred while attempting a link to Excel."},
    {31, E::Position, false, "  Invalid argument list for an @TEXT() function call."},
    {32, E::Position, false, "  Attempt to import a blank set member name."},
    {33, E::Position, false, "  Invalid argument list for an @OLE() function call."},
    {34, E::Position, false,
     "  Range lengths must be identical when importing\n"
     "  derived sets."},
    {35, E::Position, false, "  Unrecognized name in an output function."},
    {36, E::Position, false, "  Attempt to import invalid primitive set element name: {T2:132}"},
    {37, E::Position, false,
     "  Name already in use: {T2:64}\n"
     "   Choose a different name."},
    {38, E::Line, false,
     "  The ODBC server returned the following error message:\n"
     "\n"
     "  {T2}"},
    {39, E::Position, false,
     "  The following set element was not derived from its\n"
     "  parent primitive set: {T2:132}"},
    {40, E::Position, false, "  Invalid number of derived set index elements."},
    {41, E::Position, false, "  Out of attribute index space."},
    {42, E::Line, false,
     "  Explicit variable in set condition for set:\n"
     "    {SET:2}"},
    {43, E::Line, false,
     "  Executor error in set condition for set:\n"
     "     {SET:2}"},
    {44, E::Position, false, "  Unterminated condition."},
    {45, E::Position, false, "  Invalid argument list for an @ODBC function call."},
    {46, E::Plain, false,
     "  Inadmissable file name:\n"
     "    {T1}"},
    {47, E::Plain, false,
     "  Too many files open:\n"
     "    {T1}"},
    {48, E::Plain, false,
     "  Unable to open file:\n"
     "    {T1}"},
    {49, E::Plain, false,
     "  Error reading file:\n"
     "    {T1}"},
    {50, E::Position, false, "  Improper use of @FOR() function."},
    {51, E::Position, false, "  Ran out of generator memory compiling model."},
    {52, E::Position, false, "  Improper use of @IN() function."},
    {53, E::Line, false, "  Unable to locate range name: {T2:132}"},
    {54, E::Position, false, "  Error reading from: {T1:132}"},
    {55, E::Plain, false,
     "  Unable to open @TEXT data file:\n"
     "\n"
     "    {T1:196}"},
    {56, E::Plain, false,
     "  Error reading from @TEXT data file:\n"
     "\n"
     "    {T1:196}"},
    {57, E::Plain, false,
     "  Invalid input encountered in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "  on line:\n"
     "\n"
     "    {INPUT}"},
    {58, E::Position, false,
     "  Not enough values found in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "{I2:10} values needed\n"
     "{I3:10} values found"},
    {59, E::Position, false,
     "  Too many values encountered in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "  Number of values needed: {I2:12}"},
    {60, E::Position, false, "  File name required in an @TEXT() input operation."},
    {61, E::Plain, false, "  Command disregarded."},
    {62, E::Plain, false, "  Ran out of workspace in model generation. ({I1:1})"},
    {63, E::Line, true,
     "  Model is ill defined.\n"
     "\n"
     "  Check for undefined indices and/or conditions in expression:\n"
     "    {ROW:2}\n"
     "    {ABS:1}"},
    {64, E::Line, false, "  Too many nested @FOR operators."},
    {65, E::Line, false, "  Improper use of @WARN() function."},
    {66, E::Plain, true,
     "   Warning: Total fixed rows with non-unique roots: \n"
     "   The first three non-unique root row and variable pairs are:\n"
     "   The non-unique root row and variable pairs are:\n"
     "   The non-unique root row and variable pair is:\n"
     "     \n"
     "   The solution is not unique and may not be optimal.\n"
     ""},
    {67, E::Line, false, "  Unsupported string arithmetic operation."},
    {68, E::Line, false, "  Multiple objective functions in model."},
    {69, E::Line, true,
     "  Undefined arithmetic operation.\n"
     "  The error occurred in row: "},
    {70, E::Line, false,
     "  Subscript out of range on attribute:\n"
     "   {OWNER:1}"},
    {71, E::Line, false,
     "  Improper use of a variable domain function\n"
     "  (e.g., @BIN, @BND, @FREE, @GIN or @SEMIC)."},
    {72, E::Line, false,
     "  Unable to solve for fixed variable:\n"
     "    {VAR:2:196}\n"
     "  in constraint:\n"
     "    {ROW:1:196}\n"
     "  Loosening the variable's bounds may help."},
    {73, E::Plain, false, "  A user interrupt occurred."},
    {74, E::Line, false,
     "  Magnitude of bound exceeds: {INF}\n"
     "  on variable: {VAR:1}"},
    {75, E::Line, false, "  Conflicting bounds on variable: {VAR:1}"},
    {76, E::Plain, false, "  Error generating model."},
    {77, E::Line, false, "  Arithmetic error generating model."},
    {78, E::Position, false, "  Set sections not allowed in submodels."},
    {80, E::Plain, false, " Not enough workspace generating model."},
    {81, E::Plain, false, "  No feasible solution found."},
    {82, E::Plain, false, "  Unbounded solution."},
    {83, E::Plain, false,
     "  Attempt to use a function that is not valid in a model section.\n"
     "\n"
     "{POS}"},
    {84, E::Position, false,
     "  @ODBC and @POINTER may not be used with @WRITE/@WRITEFOR\n"
     "  in CALC sections."},
    {85, E::Line, false, "  Stack overflow. Expression too complex."},
    {86, E::Line, false,
     "  Arithmetic error in constraint:\n"
     "    {ROW:1:100}"},
    {87, E::Line, false, "  Improper use of @IN/@INDEX function."},
    {88, E::Plain, false, "  Solution is currently undefined."},
    {89, E::Plain, false, "  Runtime error in solver routines.  Contact PELKA Systems."},
    {90, E::Plain, false, "  The solver time limit was exceeded."},
    {91, E::Plain, false, "  Invalid runtime parameter value."},
    {92, E::Plain, false,
     "  Warning: The current solution may be nonoptimal/infeasible\n"
     "  for the current model."},
    {93, E::Plain, false, "  Invalid switch in command line."},
    {94, E::Plain, false, "  Maximum array length exceeded."},
    {100, E::Line, false, "  A submodel reference was expected."},
    {101, E::Plain, false, "  Passwords don't match -- model not extended."},
    {102, E::Plain, false, "  Unrecognized model object name: {IWORD}"},
    {103, E::Position, false,
     "  Text literals not allowed in vector-based, non-text\n"
     "  output operations.  Use @WRITE() instead."},
    {104, E::Plain, false,
     "  Model not solved yet, or the model has been solved\n"
     "  and doesn't contain any variables and constraints."},
    {105, E::Line, false,
     "  The following table is too small to receive\n"
     "  all requested output: {T2}\n"
     "\n"
     "     Rows in table: {I1:12}\n"
     "     Rows required: {I2:12}"},
    {106, E::Plain, false, "  Minimum and maximum values for width are:{I1:5}{I2:5}"},
    {107, E::Plain, false, "  Invalid @POINTER() index value:{I1:5}"},
    {109, E::Plain, false, "  The solver iteration limit was exceeded."},
    {110, E::Plain, false, "  Passwords are limited to{I1:4} characters."},
    {111, E::Plain, false, "  Command not available when model is hidden."},
    {112, E::Plain, false, "  Incorrect password ... model remains hidden."},
    {113, E::Plain, false,
     "  LOOK/SAVE failed ... the following line is too long:{I1:8}\n"
     "  Increase the terminal width."},
    {114, E::Plain, false, "  Password verification failed ... model will not be hidden."},
    {115, E::Plain, false,
     "  Model must be at least 64 characters long for encryption.\n"
     "  Model will not be saved."},
    {116, E::Plain, false, "  The maximum number of characters in a file name is:{I1:4}"},
    {117, E::Plain, false,
     "  Invalid command: {T1:64}\n"
     "  Type 'COM' to see valid commands."},
    {118, E::Plain, false,
     "  Ambiguous command: {T1:64}\n"
     "  Type 'COM' to see valid commands."},
    {119, E::Plain, false, "  Too many consecutive errors in batch mode.  TARVO will stop."},
    {120, E::Plain, false, "  Unable to write CNF file to startup and working directories."},
    {121, E::Plain, false, "  Range analysis not allowed on integer programming models."},
    {122, E::Plain, false, "  Range reports not possible when range analysis is disabled."},
    {123, E::Plain, false, "  Models must be either infeasible or unbounded to be debugged."},
    {124, E::Position, false, "  Attempt to initialize an attribute of a null set."},
    {125, E::Position, false, "  The @USER() function is not currently supported on this platform."},
    {126, E::Plain, false,
     "  The following variable name was not recognized:\n"
     "    {T2:132}"},
    {127, E::Plain, false,
     "  The following variable is of a different dimension:\n"
     "    {T2:132}"},
    {128, E::Plain, false, "  The parameter index must be between 1 and{I2:4}."},
    {129, E::Plain, true,
     "  The parameter value is not valid.\n"
     "  A decimal value was expected in the range of:\n"
     "  An integer value was expected in the range of:"},
    {130, E::Plain, false, "  The following parameter name was not recognized: {W2}"},
    {131, E::Plain, false, "  Unable to write parameters to configuration file."},
    {132, E::Plain, false, "   One or more errors occurred while reading configuration file."},
    {133, E::Plain, false, "  Unable to initialize workbook for OLE transfers."},
    {134, E::Plain, false, "  Unable to complete all output operations."},
    {135, E::Plain, false,
     "  The following fixed variable violates its\n"
     "  semicontinuous bounds: {VAR:1:180}\n"
     "  Variable value: {R1}\n"
     "  Lower bound:    {R2}\n"
     "  Upper bound:    {R3}"},
    {136, E::Plain, false, "  Error ({I1:1}) performing @TEXT() output operation."},
    {137, E::Plain, false, " Encrypted model is not in the proper format."},
    {138, E::Plain, false, "  Too many nested divert files."},
    {139, E::Plain, false,
     "  Divert command failed.  Unable to open file:\n"
     "    {T1}"},
    {140, E::Line, false,
     "  A dual value was requested but dual computations\n"
     "  are disabled."},
    {141, E::Line, false,
     "  Range values were requested on a row that was\n"
     "  substituted from the model."},
    {143, E::Plain, false,
     "  Output operation failed. Model objects not of same length:\n"
     "\n"
     "     {T2}"},
    {144, E::Position, false, "  Invalid argument list for @POINTER function."},
    {145, E::Plain, false, "  Error ({I1:1}) performing @POINTER() output operation."},
    {146, E::Plain, true,
     "  The following names appeared in the model and the data:\n"
     "    "},
    {147, E::Plain, false, "  Unable to evaluate all @WARN() functions."},
    {148, E::Position, false, "  @OLE() function not supported on this platform."},
    {149, E::Line, false,
     "  Target range names and ODBC column names can't\n"
     "  take default values for index variable output."},
    {150, E::Position, false, "  ODBC interface not supported on this platform."},
    {151, E::Position, false, "  @POINTER() not supported on this platform."},
    {152, E::Plain, false, "  Command not supported on this platform."},
    {153, E::Position, false, "  Set definitions not allowed in INIT sections."},
    {154, E::Position, false, "  Attempt to redefine a previously defined set."},
    {155, E::Position, false, "  Set member names may not be omitted in Data statements."},
    {156, E::Position, false,
     "  Incorrect number of arguments in a DATA/INIT/CALC statement.\n"
     "      Argument count must be a multiple of: {I2:12}\n"
     "                 Number of arguments found: {I3:12}\n"
     "                                Parent set: {SET:4}"},
    {157, E::Position, false, "  Attempt to use @INDEX() on an undefined set."},
    {158, E::Position, false, "  A set member name was expected."},
    {159, E::Position, false, "  A derived set member is not contained in its parent set."},
    {160, E::Position, false, "  Only one set may be defined in each DATA statement."},
    {161, E::Position, false, " Index variables may not share names with other variables."},
    {162, E::Plain, false,
     "  Attempt to initialize mixed data types (text and numeric)\n"
     "  from a single workbook range: {T2}"},
    {163, E::Position, false,
     "  Invalid number of data values for object:\n"
     "    {T2:64}\n"
     "  Number of values found:   {I2:12}\n"
     "  Number of values expected:{I3:12}"},
    {164, E::Position, false,
     "  Invalid TARVO name:\n"
     "    {T2}"},
    {165, E::Position, false, "  Set exports not supported with this function."},
    {166, E::Line, false,
     "  Attempt to output objects of varying length to a\n"
     "  tabular device:\n"
     "    {T2}"},
    {167, E::Plain, true,
     "  Incorrect number of ranges specified: {I1:12}\n"
     "  Number of ranges required:            {I2:12}\n"
     "  Incorrect number of ranges specified."},
    {168, E::Position, false, "  Output modifiers not allowed on text data."},
    {169, E::Position, false, "  Runtime input of set members is not allowed."},
    {172, E::Plain, false, "  Internal solver error.  Contact PELKA Systems."},
    {173, E::Plain, false,
     "  A numeric error occurred in the solver. Check for potentially\n"
     "  undefined arithmetic operations in the model's constraints."},
    {174, E::Plain, false, "  Out of memory in preprocessor."},
    {175, E::Plain, false, "  Not enough virtual system memory."},
    {176, E::Plain, false, "  Out of memory during solver postprocessing."},
    {177, E::Plain, false,
     "  Out of memory allocating set:\n"
     "    {SET:2}"},
    {178, E::Line, false,
     "  Out of stack space allocating set:\n"
     "    {SET:2}"},
    {179, E::Plain, false,
     "  The model translator had to patch names to make them compatible:\n"
     "     var names patched: {I1:12}\n"
     "     row names patched: {I2:12}\n"
     "  Name collisions may have occurred."},
    {180, E::Plain, false, "  Unable to create model data structure."},
    {181, E::Plain, false, "  Error extracting data from model structure."},
    {182, E::Plain, true,
     "  Error in MPS, MPI or LP file on line number: {I1:12}\n"
     "\n"
     "  Text of invalid line:\n"
     " {T2}\n"
     "  Error in MPS, MPI or LP file."},
    {183, E::Line, false,
     "  Invalid use of SP table declaration function @SPDISTTABLE.\n"
     "  Correct usage is:\n"
     "\n"
     "     @SPDISTTABLE( OUTCOMES, RANDOMS [,PROB]);"},
    {184, E::Line, false,
     "  Range values can't be reported when range\n"
     "  analysis is disabled."},
    {186, E::Position, false, "  Sets may not be intialized with @QRAND."},
    {187, E::Position, false,
     "  Only one LHS attribute may be intitialized in\n"
     "  an @QRAND statement."},
    {188, E::Position, false, "  Attributes initialized with @QRAND must belong to dense sets."},
    {189, E::Position, false, "  Invalid seed."},
    {190, E::Position, false, "  Invalid implicit set definition."},
    {191, E::Plain, true,
     "  The PELKA API returned the following error code:{I1:12}\n"
     "  PELKA API routine: {T1:64}\n"
     "  "},
    {192, E::Position, false, "  @WKX() no longer supported. Use @OLE() instead."},
    {193, E::Plain, false, "  A solution is not available for this model."},
    {194, E::Plain, false, "  Unable to create environment data structure."},
    {195, E::Plain, false, "  An error occurred while attempting to write to a file."},
    {196, E::Plain, false,
     "  A dual solution does not exist for this model.  Only the\n"
     "  primal will be displayed."},
    {197, E::Line, false, "  The model contains one or more vacuous @MAX or @MIN functions."},
    {198, E::Plain, false,
     "  Quadratic model is not convex.  Please verify model is\n"
     "  correct or disable Quadratic Recognition with:\n"
     "\n"
     "     TARVO | Options | Nonlinear Solver | Quadratic Recognition."},
    {200, E::Plain, false,
     "  Unable to compute dual solution.  Try turning off dual\n"
     "  computations and re-solving. API code:{I1:12}"},
    {201, E::Plain, false,
     "  The model is locally infeasible.  However, feasible solutions\n"
     "  may or may not exist in other regions.  Consider invoking the\n"
     "  global solver or the multistart feature."},
    {205, E::Plain, true,
     "  The model is poorly scaled and may yield erratic results. The\n"
     "  units of the rows and variables should be rescaled so the\n"
     "  model's coefficients cover a much smaller range.\n"
     "\n"
     "   Largest coef: {RS1}\n"
     "    On variable: {VAR:2}\n"
     "         In row: {ROW:1}\n"
     "  Smallest coef: {RS2}\n"
     "    On variable: {VAR:4}\n"
     "         In row: {ROW:3}\n"
     "    On variable: <right-hand side>"},
    {206, E::Plain, false,
     "  A model may not be solved with linearization and the\n"
     "  global solver simultaneously enabled.  Linearization\n"
     "  will be temporarily disabled."},
    {207, E::Position, false, "  Missing left parenthesis."},
    {208, E::Position, false, "  @WRITEFOR() may only appear in DATA and CALC sections."},
    {209, E::Position, false, "  Relational operators not allowed in @WRITEFOR() statements."},
    {210, E::Position, false, "  Invalid usage of @WRITEFOR() function."},
    {211, E::Line, false,
     "  Arithmetic error in output operation.\n"
     "  Instruction pointer:{I3:12}"},
    {212, E::Line, false,
     "  Subscript out of range on set name:\n"
     "    {SET:1}"},
    {213, E::Position, false, "  Text operand not permitted here."},
    {214, E::Position, false, "  Duplicate initialization of a variable."},
    {215, E::Position, false, "  Output modifiers not allowed here (e.g., @DUAL)."},
    {216, E::Line, false, "  Prefix function expected a text argument."},
    {217, E::Line, false, "  Prefix function expected a numeric argument."},
    {218, E::Plain, false, "  Prefix function expected a row or variable index argument."},
    {219, E::Line, false,
     "  Unable to find a specified instance of row name:\n"
     "    {ROW:1}"},
    {220, E::Line, false, "  Unsupported operation on text operand."},
    {221, E::Line, false, "  Text handle limit exceeded -- expression is too complex."},
    {222, E::Line, true,
     "  A variable or row reference argument was expected\n"
     "  for the following function:\n"
     "     @SPMAX()\n"
     "     @SPMIN()\n"
     "     @SPSTDDEV()\n"
     "     @SPMEAN()\n"
     "     @NAME()\n"
     "     @RANGED()\n"
     "     @RANGEU()\n"
     "     @DUAL()"},
    {223, E::Plain, false, "  A dynamic range exceeded boundary limits writing to range: {T2}"},
    {224, E::Line, false,
     "  The following range is too small to receive\n"
     "  all requested output: {T2}\n"
     "\n"
     "     Cells in range: {I1:12}\n"
     "     Cells required: {I2:12}"},
    {225, E::Plain, true,
     "  Invalid format for a CALC expression.  CALC expressions\n"
     "  must be simple assignments, e.g., x = f(...);\n"
     "\n"
     "  The error occurred on, or near, the following line:\n"
     "\n"
     "{POS}"},
    {226, E::Plain, false, "  Default workbook not open."},
    {227, E::Position, false,
     "  The following range: {T2}\n"
     "  Must have a column count equal to the number of\n"
     "  model objects being imported/exported: {I2:12}"},
    {228, E::Plain, false, "  Invalid API parameter index."},
    {229, E::Plain, false, "  Invalid API parameter type."},
    {230, E::Plain, false, "  Invalid API parameter value."},
    {231, E::Plain, true,
     "  Unable to set Pelka API parameter:\n"
     "       id: {I1:12}\n"
     "     type:          INT\n"
     "    value: {I3:12}\n"
     "     type:       DOUBLE\n"
     "    value: {R1}"},
    {232, E::Plain, false, "  Range analysis not available on quadratic programs."},
    {233, E::Plain, false, "  The debugging process was interrupted. Results are incomplete."},
    {234, E::Plain, false, "{TRUNC} large number(s) were truncated to a value of: {INFG}"},
    {235, E::Plain, false,
     "  The model is nonlinear and may not be generated as a\n"
     "  linear program.  The nonlinearity was found in row:\n"
     "     {T1}"},
    {236, E::Line, false,
     "  @FORMAT() requires two arguments.  The first is the value to be\n"
     "  displayed and may be either numeric or text.  The second is the\n"
     "  format template, which must be text.  For example:\n"
     "     @FORMAT( X, '14.5g')\n"
     "  will cause X to be displayed using five significant digits in a\n"
     "  field of 14 characters."},
    {237, E::Plain, false, "  Range analysis not currently available on this model."},
    {238, E::Plain, false,
     "  Objects displayed by @TABLE() are limited to\n"
     "  a dimension of:{I1:12}"},
    {239, E::Plain, false,
     "  A report is too wide to display. Increase the page\n"
     "  width limit and try again."},
    {240, E::Plain, false,
     "  Invalid use of @TABLE() output function.  Use one of:\n"
     "\n"
     "     @TABLE( Attr|Set);\n"
     "     @TABLE( Attr|Set, nm_hz_ind);\n"
     "     @TABLE( Attr|Set, prim_set_hz_1,..., prim_set_hz_i);\n"
     "     @TABLE( Attr|Set, prim_set_1,..., prim_set_n, nm_hz_ind);\n"
     "\n"
     "  Currently, @TABLE() output may only be routed to @TEXT()."},
    {241, E::Position, false,
     "  An @IFC structure is too deeply nested.\n"
     "  Nesting limit is:{I2:12}"},
    {242, E::Position, false, "  Invalid use of @IFC construct."},
    {243, E::Position, false, "  Multiple @ELSE blocks were found."},
    {244, E::Position, false, "  @IFC control structure only allowed in CALC sections."},
    {245, E::Position, false, "  An unterminated @IFC structure was found."},
    {246, E::Position, false, "  The @SOLVE() function is only valid in CALC sections."},
    {247, E::Position, false, "  Invalid use of a submodel name."},
    {248, E::Position, false, "  Submodel names must be unique."},
    {249, E::Position, false, "  Submodel not valid here."},
    {250, E::Position, false, "  Submodel not defined yet."},
    {251, E::Plain, false, "  Model contains an unterminated SUBMODEL statement."},
    {252, E::Plain, false, "  A variable or row reference was expected."},
    {253, E::Position, false, "  This operation allowed only in CALC sections (e.g., @SOLVE())."},
    {254, E::Position, false, "  Invalid parameter argument for @SET( param, value)"},
    {255, E::Position, false, "  Improper usage of a CALC command function (e.g., @SOLVE())."},
    {256, E::Position, false, "  @WHILE() allowed only in CALC sections."},
    {257, E::Line, false, "  Invalid argument for @SET( 'param', value)"},
    {258, E::Plain, false,
     "  Model execution halted.  STOP statement encountered\n"
     "  at line: {ELINE:12}\n"
     "\n"
     " {T2}"},
    {259, E::Position, false, "  File name length exceeds: {CAP:12}"},
    {260, E::Position, false,
     "  @BREAK() may only appear in @WHILE() and @FOR() loops\n"
     "  inside a CALC section."},
    {261, E::Line, false,
     "  Invalid argument for @RELEASE().  Arguments must be\n"
     "  single variable references, e.g., @RELEASE( X)."},
    {262, E::Line, false, "  Invalid argument for @APISET( param-id, 'int|double', value)"},
    {263, E::Plain, false, "  Model was found to be feasible and cannot be debugged."},
    {265, E::Plain, false, "  Duplicate variables were found in the semi-continuous set."},
    {266, E::Plain, false, "  Bounds out of range on a semi-continuous variable."},
    {267, E::Line, false, "  @SPCHANCE, @SOS, or @CARD set label exceeds length limit of:           64"},
    {268, E::Line, false, "  Variable set label used to represent more than one set type."},
    {269, E::Line, false,
     "  The first argument to @SOS/@CARD must be a string, representing\n"
     "  the label for the variable set (e.g., @SOS1( 'MYSET', X)."},
    {270, E::Plain, false,
     "  The SOS/CARD set:            {SOS:1}\n"
     "  Contains the fixed variable: {VAR:2:200}"},
    {271, E::Plain, false,
     "  No cardinality was specified for @CARD set: {SOS:1}\n"
     "  Enter cardinality with @CARD('SET', N), where N is a\n"
     "  non-negative integer."},
    {272, E::Plain, false, "  Dual models may only be generated for linear programs."},
    {274, E::Plain, false,
     "  The model contains functions not supported by the global\n"
     "  solver.  You will need to either remove these functions or\n"
     "  disable the global solver option."},
    {276, E::Plain, false,
     "  Primal2 may not be run without barrier running in parallel.\n"
     "  Please enable barrier on a core."},
    {277, E::Plain, false,
     "  Inconsistent bounds on variable: {VAR:2:200}\n"
     "  in the SOS/CARD set: {SOS:1}"},
    {278, E::Position, false,
     "  Error in dynamic set definition for set:\n"
     "    {SET:2}"},
    {279, E::Line, false,
     "  An unallocated set was referenced:\n"
     "    {SET:1}"},
    {280, E::Position, false, "  Invalid syntax for a CALC section I/O operation."},
    {281, E::Position, false, "  I/O operations may only appear in CALC, DATA and INIT sections."},
    {282, E::Position, false, "  Sets may only be initialized in SETS and DATA sections."},
    {283, E::Position, false,
     "  Text and numeric objects can't be combined in a\n"
     "  single @POINTER operation."},
    {284, E::Position, false,
     "  Invalid @POINTER set I/O operation.  @POINTER can only\n"
     "  reference one set at a time.  Additional sets and/or\n"
     "  attributes will require additional @POINTER statements."},
    {285, E::Position, false,
     "  Incorrect usage of @RANK or @SORT. Valid syntax is:\n"
     "\n"
     "     ATTR = @RANK( ATTR1[,...,ATTRN]);\n"
     "               or:\n"
     "     ATTR = @SORT( ATTR1[,...,ATTRN]);\n"
     "\n"
     "  In addition, @RANK and @SORT may only be used in CALC sections."},
    {286, E::Position, false,
     "  Incorrect usage of @SOLU.  Valid syntax is:\n"
     "\n"
     "     @SOLU( [0|1[, OBJECT_NAME[, 'HEADER_TEXT']]]);\n"
     "\n"
     "  In addition, @SOLU may only be used in CALC sections."},
    {287, E::Line, false,
     "  Incorrect usage of @SPSTGVAR/@SPSTGRNDV/@SPSTGROW.\n"
     "  Valid syntax is:\n"
     "\n"
     "     @SPSTGVAR( STAGE, VARIABLE_REFERENCE);\n"
     "     @SPSTGRNDV( STAGE, VARIABLE_REFERENCE);\n"
     "     @SPSTGROW( STAGE, ROW_REFERENCE);"},
    {288, E::Line, false,
     "  Invalid stage value. Stages must be non-negative integers.\n"
     "  In addition, random variables are not allowed in stage 0."},
    {289, E::Line, false, "  Stochastic properties may only be assigned once."},
    {290, E::Position, false, "  Invalid declaration of a stochastic distribution."},
    {291, E::Position, false, "  Name is too long.  Max allowed length is:          64"},
    {292, E::Position, false, "  Name already in use: {T2:64}"},
    {293, E::Line, false, "  Invalid distribution parameter:{R1}"},
    {294, E::Position, false, "  Invalid use of @SPTABLEOUTC( 'NAME', PROB, X1,...,XN)."},
    {295, E::Position, false, "  Outcome table name not previously defined: {T2:40}"},
    {296, E::Position, false, "  Incorrect number of outcomes for outcome table: {T2:40}"},
    {297, E::Position, false, "  Invalid use of @SPTABLERNDV( 'NAME', RV1,...,RVN)."},
    {298, E::Position, false,
     "  Incorrect number of random variables assigned to distribution:\n"
     "    {T2:40}"},
    {299, E::Position, false,
     "  Variables assigned to distributions must be designated\n"
     "  as random variables using @SPSTGRNDV()."},
    {300, E::Position, false, "  Random variables can be assigned to only one distribution."},
    {301, E::Position, false, "  Invalid use of @SPTABLEINST( 'DISTNAME', 'INSTNAME')."},
    {302, E::Position, false, "  Invalid use of @SPSAMPSIZE( STAGE, SAMPSIZE)."},
    {303, E::Plain, false,
     "  Probabilities do not sum to 1 for outcome table:\n"
     "     {T1}\n"
     "  Sum of probabilities: {R1}"},
    {304, E::Plain, false,
     "  No outcomes declared for outcome table:\n"
     "    {T1}"},
    {305, E::Plain, false, "  No random variables assigned to stage:{I1:12}"},
    {306, E::Line, false, "  SP correlation types can't be mixed in the same model."},
    {307, E::Plain, false, "  Stochastic programs must have at least two stages."},
    {308, E::Plain, false,
     "  Linearization option not permitted on stochastic\n"
     "  programs.  You may use the global solver instead.\n"
     "  Linearization will be temporarily disabled."},
    {310, E::Plain, false, "  Invalid SP correlation matrix."},
    {311, E::Plain, false,
     "  Attempt to correlate the non-random variable:\n"
     "    {VAR:1}"},
    {312, E::Position, false,
     "  Invalid correlation coefficient: {R1}\n"
     "  for the following variables:\n"
     "    {VAR:1}\n"
     "    {VAR:2}"},
    {313, E::Position, false,
     "  Scenario indices must be integral, greater than 0, and\n"
     "  may not exceed the total number of scenarios."},
    {314, E::Position, false, "  Scenario index out of range.  Index value:{I1:12}"},
    {315, E::Line, true,
     "  The following set member:\n"
     "    \n"
     "  appears more than once in set:\n"
     "    {SET:2}"},
    {316, E::Plain, true,
     "  Unable to generate the deterministic equivalent.\n"
     "\n"
     "  "},
    {317, E::Plain, false, "  The model is not a stochastic program."},
    {319, E::Plain, false, "  One or more SP scenario solutions do not exist."},
    {320, E::Line, false,
     "  @SPLOADSCEN() failed for scenario: {I1:12}\n"
     "  Scenario solution not defined."},
    {321, E::Plain, true,
     "  Unable to generate individual scenario model.\n"
     "\n"
     "  "},
    {322, E::Plain, false, "  No constraints were assigned to stage:{I1:12}"},
    {323, E::Plain, false,
     "  The following random variable is not assigned\n"
     "  to a stochastic distribution:\n"
     "\n"
     "    {VAR:1}"},
    {324, E::Plain, false,
     "  The following random variable attribute has\n"
     "  elements belonging to different stages:\n"
     "\n"
     "    {ATTR:1}"},
    {325, E::Plain, false,
     "  The following probability or outcome attribute\n"
     "  contains non-constant elements:\n"
     "\n"
     "    {ATTR:1}"},
    {326, E::Plain, false,
     "  The SP sample sizes are not large enough to\n"
     "  generate a meaningful sample."},
    {327, E::Plain, false, "  Unsupported MPI instruction code: {I1:12}"},
    {328, E::Plain, false, "  Multiple wildcard characters (*) not supported."},
    {329, E::Line, false, "  Error executing an @CHART function."},
    {330, E::Line, false,
     "  Invalid chart type, use: 'BAR', 'BUBBLE','CONTOUR',\n"
     "  'CURVE', 'HISTO', 'LINE', 'NETARC', 'NETNODE',\n"
     "  'PIE', 'RADAR', 'SCATTER', or 'SURFACE'."},
    {331, E::Line, false, "  Invalid argument for an @CHART function."},
    {332, E::Position, false, "  @CHART functions not supported in TARVO API."},
    {334, E::Plain, true,
     "  No recourse variables assigned to stage:{I1:12}\n"
     "  No recourse variables assigned to at least one stage."},
    {335, E::Line, false,
     "  Invalid @SPCHANCE usage.  Use one of the following:\n"
     "     @SPCHANCE( <set_name>, \"<= or >=\", probability[, objflag]);\n"
     "     @SPCHANCE( <set_name>, <row_name>);"},
    {336, E::Plain, false, "  Chance-constrained programs can currently have only one stage."},
    {337, E::Plain, false,
     "  The following chance-constrained set is empty:\n"
     "\n"
     "    {CHANCE:1}"},
    {338, E::Line, false, "  The chance-constrained set name is already in use."},
    {339, E::Line, false,
     "  The chance-constrained set name was not previously defined.\n"
     "  using: @SPCHANCE( 'name', '<='|'>=', probability."},
    {340, E::Plain, false,
     "  The chance-constrained row:\n"
     "\n"
     "      {ROW:1}\n"
     "\n"
     "  does not contain any random variables."},
    {341, E::Plain, false,
     "  The objective row may not be assigned to a\n"
     "  chance-constrained set."},
    {342, E::Plain, false,
     "  The 'Assume Model is Linear' option may not be applied\n"
     "  to stochastic models."},
    {343, E::Plain, false, "  Stochastic models must have at least 2 scenarios."},
    {344, E::Plain, false,
     "  A non-chance-constrained row contains random variables:\n"
     "\n"
     "    {ROW:1}"},
    {345, E::Plain, false,
     "  The following row has more than one CCP set assignment:\n"
     "\n"
     "    {ROW:1}"},
    {346, E::Plain, false,
     "  An invalid set reference was found inside the model's constraints.\n"
     "  The reference was to set: {SET:2}"},
    {347, E::Plain, false,
     "  An invalid/unsupported function code was encountered.\n"
     "  Processing will halt. Contact PELKA Systems for assistance."},
    {348, E::Plain, false, "  Unable to complete ALTER command -- processing terminated."},
    {349, E::Plain, false,
     "  The following variable violates its bounds:\n"
     "  {VAR:1:180}\n"
     "  Variable value: {R1}\n"
     "  Lower bound:    {R2}\n"
     "  Upper bound:    {R3}"},
    {350, E::Plain, false,
     "  The following variable violates its integrality condition:\n"
     "     {VAR:1:180}"},
    {351, E::Plain, false,
     "  The multistart option may not be used in conjunction with\n"
     "  SLP solver option.  Multistart will be disabled."},
    {352, E::Position, false, "  Nested CALC and/or PROCEDURE sections not allowed."},
    {353, E::Position, false, "  The limit on recursive prodedure calls is: {I1:12}"},
    {354, E::Position, false,
     "  Debugging currently not supported for stochastic models.\n"
     "  As an alternative, you may generate the deterministic\n"
     "  equivalent model and debug it instead."},
    {355, E::Line, true,
     "  Invalid set member for insertion in to set:\n"
     "    {SET:2}"},
    {356, E::Line, true,
     "  Inserting members into primitive sets is not currently\n"
     "  supported.  Use a derived set instead.\n"
     "\n"
     "  Set name: {SET:2}"},
    {357, E::Plain, false,
     "  The model is entirely fixed.  You may need to disable fixed\n"
     "  variable reduction."},
    {358, E::Line, false, "  Improper use of @BLOCKROW( BLOCKID, ROWNAME) function."},
    {359, E::Plain, false, "  Unable to find a block partitioning."},
    {360, E::Position, false, "  Invalid procedure reference."},
    {361, E::Line, false,
     "  Invalid use of @INTEGRAL.  Correct usage is:\n"
     "\n"
     "     @INTEGRAL( Procedure, X, LowerBoundX, UpperBoundX, Y)"},
    {362, E::Plain, false,
     "  Invalid use of @POSD.  Correct usage is:\n"
     "\n"
     "     @POSD( X)\n"
     "\n"
     "  where X is a matrix of optimizable variables. The matrix\n"
     "  must be lower triangular, upper triangular or square.\n"
     "  If the matrix is sparse, then it must be lower or upper triangular.\n"
     "  @POSD() statements may not appear in CALC sections."},
    {364, E::Position, false, "  @CHART() not supported on this platform."},
};

static_assert(std::size(CATALOGUE) == CATALOGUE_SIZE, "catalogue size");

constexpr bool sorted_by_number() {
  for (std::size_t i = 1; i < std::size(CATALOGUE); ++i)
    if (CATALOGUE[i - 1].number >= CATALOGUE[i].number) return false;
  return CATALOGUE[0].number == 0 &&
         CATALOGUE[std::size(CATALOGUE) - 1].number == LAST_CATALOGUE_NUMBER;
}
static_assert(sorted_by_number(), "catalogue entries sorted by number");

// Numbers that once had texts; they print the generic unexpected-error text.
constexpr int RETIRED[] = {9, 10, 25, 79, 95, 96, 97, 98, 99, 142, 333};

constexpr bool retired_not_in_catalogue() {
  for (int r : RETIRED)
    for (const MessageEntry& e : CATALOGUE)
      if (e.number == r) return false;
  return true;
}
static_assert(retired_not_in_catalogue(), "retired numbers have no text");

}  // namespace

const MessageEntry* find_message(int number) {
  auto it = std::lower_bound(std::begin(CATALOGUE), std::end(CATALOGUE), number,
                             [](const MessageEntry& e, int n) { return e.number < n; });
  if (it != std::end(CATALOGUE) && it->number == number) return it;
  return nullptr;
}

bool is_retired_message(int number) {
  return std::find(std::begin(RETIRED), std::end(RETIRED), number) != std::end(RETIRED);
}

}  // namespace tv
