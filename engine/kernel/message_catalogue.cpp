// The message catalogue: the text of every message number, one entry each.
#include "kernel/message_catalogue.h"

#include <algorithm>
#include <iterator>

namespace tv {
namespace {

using E = MsgEnding;

// One entry per named message, sorted by number.
constexpr MessageEntry CATALOGUE[] = {
    {Msg::GeneratorOutOfMemory, E::Plain, false, "  The model generator ran out of memory."},
    {Msg::TooManyModelLines, E::Plain, false, "  Too many lines of text in model."},
    {Msg::TooManyModelCharacters, E::Plain, false, "  Too many characters in model text."},
    {Msg::OverlengthLine, E::Plain, false,
     "  Overlength line, characters may have been lost off end.\n"
     "  Use carriage returns to break up over several input lines\n"
     "  so that line length does not exceed:{CAP:4}\n"
     "\n"
     " {T2:40}"},
    {Msg::LineRangeInvalid, E::Plain, false, "  Valid lines are 1 to{LINES:6}. Type 'ALL' to reference all lines."},
    {Msg::NoCurrentModel, E::Plain, false, "  There is no current model."},
    {Msg::TakeNestingTooDeep, E::Plain, false, "  Too many nested TAKE commands."},
    {Msg::CannotOpenFile, E::Plain, false,
     " Unable to open file:\n"
     "    {T1}"},
    {Msg::TooManyCommandErrors, E::Plain, false, "  Too many consecutive command errors.  Revert to terminal input."},
    {Msg::SyntaxError, E::Plain, false,
     "  Invalid input.  A syntax error has occurred.\n"
     "\n"
     "{POS}"},
    {Msg::MissingRightParenthesis, E::Position, false, "  Missing right parenthesis."},
    {Msg::SpreadsheetRangeNotFound, E::Plain, false,
     "  A specified spreadsheet range was not found.\n"
     "     {T2}"},
    {Msg::OperatorStackFull, E::Position, false, "  Not enough temporary operator stack space."},
    {Msg::NoRelationalOperator, E::Position, false, "  No relational operator found."},
    {Msg::ParentSetsDiffer, E::Position, false,
     "  All model objects must have the same parent set for this\n"
     "  operation."},
    {Msg::IndexStackFull, E::Position, false, "  Not enough index stack space."},
    {Msg::SetStackFull, E::Position, false, "  Out of set stack space."},
    {Msg::IndexFunctionMisused, E::Position, false, "  Invalid use of @INDEX() function."},
    {Msg::SetNameMisused, E::Position, false, "  Improper use of set name."},
    {Msg::AttributeNameMisused, E::Position, false, "  Improper use of attribute name."},
    {Msg::TooManyRelations, E::Position, false, "  Too many inequality or equality relations."},
    {Msg::ArgumentCountWrong, E::Position, false, "  Improper number of arguments."},
    {Msg::SetNameInvalid, E::Position, false, "  Invalid set name."},
    {Msg::IndexCountWrong, E::Position, false, "  Improper number of index variables."},
    {Msg::SpreadsheetRangeDiscontinuous, E::Position, false,
     "  The following spreadsheet range is discontinuous:\n"
     "     {T2}"},
    {Msg::RowNameMisused, E::Position, false, "  Invalid use of a row name."},
    {Msg::DataValueCountWrong, E::Position, false,
     "  Invalid number of initialization values in a DATA/INIT/CALC\n"
     "  statement.  The required number of values is:{I2:12}."},
    {Msg::ExcelLinkFailed, E::Position, false, "  A general failure occurred while attempting a link to Excel."},
    {Msg::TextArgumentsInvalid, E::Position, false, "  Invalid argument list for an @TEXT() function call."},
    {Msg::BlankMemberImported, E::Position, false, "  Attempt to import a blank set member name."},
    {Msg::OleArgumentsInvalid, E::Position, false, "  Invalid argument list for an @OLE() function call."},
    {Msg::DerivedRangeLengthsDiffer, E::Position, false,
     "  Range lengths must be identical when importing\n"
     "  derived sets."},
    {Msg::OutputNameUnknown, E::Position, false, "  Unrecognized name in an output function."},
    {Msg::PrimitiveMemberInvalid, E::Position, false,
     "  Attempt to import invalid primitive set element name: {T2:132}"},
    {Msg::NameInUse, E::Position, false,
     "  Name already in use: {T2:64}\n"
     "   Choose a different name."},
    {Msg::OdbcServerError, E::Line, true,
     "  The ODBC server returned the following error message:\n"
     "\n"
     "  {T2}"},
    {Msg::MemberNotInParent, E::Position, false,
     "  The following set element was not derived from its\n"
     "  parent primitive set: {T2:132}"},
    {Msg::DerivedIndexCountWrong, E::Position, false, "  Invalid number of derived set index elements."},
    {Msg::AttributeSpaceExhausted, E::Position, false, "  Out of attribute index space."},
    {Msg::VariableInSetCondition, E::Line, false,
     "  Explicit variable in set condition for set:\n"
     "    {SET:2}"},
    {Msg::SetConditionFailed, E::Line, false,
     "  Executor error in set condition for set:\n"
     "     {SET:2}"},
    {Msg::ConditionUnterminated, E::Position, false, "  Unterminated condition."},
    {Msg::OdbcArgumentsInvalid, E::Position, false, "  Invalid argument list for an @ODBC function call."},
    {Msg::FileNameInadmissible, E::Plain, false,
     "  Inadmissable file name:\n"
     "    {T1}"},
    {Msg::TooManyFilesOpen, E::Plain, false,
     "  Too many files open:\n"
     "    {T1}"},
    {Msg::FileOpenFailed, E::Plain, false,
     "  Unable to open file:\n"
     "    {T1}"},
    {Msg::FileReadFailed, E::Plain, false,
     "  Error reading file:\n"
     "    {T1}"},
    {Msg::ForMisused, E::Position, false, "  Improper use of @FOR() function."},
    {Msg::CompilerOutOfMemory, E::Position, false, "  Ran out of generator memory compiling model."},
    {Msg::InMisused, E::Position, false, "  Improper use of @IN() function."},
    {Msg::RangeNameNotFound, E::Line, false, "  Unable to locate range name: {T2:132}"},
    {Msg::ReadError, E::Position, false, "  Error reading from: {T1:132}"},
    {Msg::TextFileCannotOpen, E::Plain, false,
     "  Unable to open @TEXT data file:\n"
     "\n"
     "    {T1:196}"},
    {Msg::TextFileReadError, E::Plain, false,
     "  Error reading from @TEXT data file:\n"
     "\n"
     "    {T1:196}"},
    {Msg::TextFileInvalidInput, E::Plain, false,
     "  Invalid input encountered in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "  on line:\n"
     "\n"
     "    {INPUT}"},
    {Msg::TextFileTooFewValues, E::Position, false,
     "  Not enough values found in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "{I2:10} values needed\n"
     "{I3:10} values found"},
    {Msg::TextFileTooManyValues, E::Position, false,
     "  Too many values encountered in @TEXT data file:\n"
     "\n"
     "    {T1:196}\n"
     "\n"
     "  Number of values needed: {I2:12}"},
    {Msg::TextFileNameRequired, E::Position, false, "  File name required in an @TEXT() input operation."},
    {Msg::CommandDisregarded, E::Plain, false, "  Command disregarded."},
    {Msg::GeneratorWorkspaceExhausted, E::Plain, false, "  Ran out of workspace in model generation. ({I1:1})"},
    {Msg::ModelIllDefined, E::Line, true,
     "  Model is ill defined.\n"
     "\n"
     "  Check for undefined indices and/or conditions in expression:\n"
     "    {ROW:2}\n"
     "    {ABS:1}"},
    {Msg::ForNestingTooDeep, E::Line, false, "  Too many nested @FOR operators."},
    {Msg::WarnMisused, E::Line, false, "  Improper use of @WARN() function."},
    {Msg::NonUniqueRoots, E::Plain, true,
     "   Warning: Total fixed rows with non-unique roots: \n"
     "   The first three non-unique root row and variable pairs are:\n"
     "   The non-unique root row and variable pairs are:\n"
     "   The non-unique root row and variable pair is:\n"
     "     \n"
     "   The solution is not unique and may not be optimal.\n"
     ""},
    {Msg::StringArithmeticUnsupported, E::Line, false, "  Unsupported string arithmetic operation."},
    {Msg::MultipleObjectives, E::Line, false, "  Multiple objective functions in model."},
    {Msg::UndefinedArithmetic, E::Line, true,
     "  Undefined arithmetic operation.\n"
     "  The error occurred in row: "},
    {Msg::AttributeSubscriptOutOfRange, E::Line, false,
     "  Subscript out of range on attribute:\n"
     "   {OWNER:1}"},
    {Msg::DomainFunctionMisused, E::Line, false,
     "  Improper use of a variable domain function\n"
     "  (e.g., @BIN, @BND, @FREE, @GIN or @SEMIC)."},
    {Msg::FixedVariableUnsolvable, E::Line, false,
     "  Unable to solve for fixed variable:\n"
     "    {VAR:2:196}\n"
     "  in constraint:\n"
     "    {ROW:1:196}\n"
     "  Loosening the variable's bounds may help."},
    {Msg::UserInterrupt, E::Plain, false, "  A user interrupt occurred."},
    {Msg::BoundTooLarge, E::Line, false,
     "  Magnitude of bound exceeds: {INF}\n"
     "  on variable: {VAR:1}"},
    {Msg::ConflictingBounds, E::Line, false, "  Conflicting bounds on variable: {VAR:1}"},
    {Msg::GenerationError, E::Plain, false, "  Error generating model."},
    {Msg::GenerationArithmeticError, E::Line, false, "  Arithmetic error generating model."},
    {Msg::SetsInSubmodel, E::Position, false, "  Set sections not allowed in submodels."},
    {Msg::GeneratorWorkspaceShort, E::Plain, false, " Not enough workspace generating model."},
    {Msg::NoFeasibleSolution, E::Plain, false, "  No feasible solution found."},
    {Msg::UnboundedSolution, E::Plain, false, "  Unbounded solution."},
    {Msg::FunctionNotInModelSection, E::Plain, false,
     "  Attempt to use a function that is not valid in a model section.\n"
     "\n"
     "{POS}"},
    {Msg::OdbcPointerInWrite, E::Position, false,
     "  @ODBC and @POINTER may not be used with @WRITE/@WRITEFOR\n"
     "  in CALC sections."},
    {Msg::ValueStackOverflow, E::Line, false, "  Stack overflow. Expression too complex."},
    {Msg::RowArithmeticError, E::Line, false,
     "  Arithmetic error in constraint:\n"
     "    {ROW:1:100}"},
    {Msg::InIndexMisused, E::Line, false, "  Improper use of @IN/@INDEX function."},
    {Msg::SolutionUndefined, E::Plain, false, "  Solution is currently undefined."},
    {Msg::SolverRuntimeError, E::Plain, false, "  Runtime error in solver routines.  Contact PELKA Systems."},
    {Msg::SolverTimeLimit, E::Plain, false, "  The solver time limit was exceeded."},
    {Msg::RuntimeParameterInvalid, E::Plain, false, "  Invalid runtime parameter value."},
    {Msg::SolutionMayBeNonoptimal, E::Plain, false,
     "  Warning: The current solution may be nonoptimal/infeasible\n"
     "  for the current model."},
    {Msg::CommandLineSwitchInvalid, E::Plain, false, "  Invalid switch in command line."},
    {Msg::ArrayLengthExceeded, E::Plain, false, "  Maximum array length exceeded."},
    {Msg::SubmodelExpected, E::Line, false, "  A submodel reference was expected."},
    {Msg::PasswordsDiffer, E::Plain, false, "  Passwords don't match -- model not extended."},
    {Msg::ModelObjectUnknown, E::Plain, false, "  Unrecognized model object name: {IWORD}"},
    {Msg::TextLiteralInVectorOutput, E::Position, false,
     "  Text literals not allowed in vector-based, non-text\n"
     "  output operations.  Use @WRITE() instead."},
    {Msg::ModelNotSolved, E::Plain, false,
     "  Model not solved yet, or the model has been solved\n"
     "  and doesn't contain any variables and constraints."},
    {Msg::TableTooSmall, E::Line, false,
     "  The following table is too small to receive\n"
     "  all requested output: {T2}\n"
     "\n"
     "     Rows in table: {I1:12}\n"
     "     Rows required: {I2:12}"},
    {Msg::WidthOutOfRange, E::Plain, false, "  Minimum and maximum values for width are:{I1:5}{I2:5}"},
    {Msg::PointerIndexInvalid, E::Plain, false, "  Invalid @POINTER() index value:{I1:5}"},
    {Msg::SolverIterationLimit, E::Plain, false, "  The solver iteration limit was exceeded."},
    {Msg::PasswordTooLong, E::Plain, false, "  Passwords are limited to{I1:4} characters."},
    {Msg::CommandHiddenModel, E::Plain, false, "  Command not available when model is hidden."},
    {Msg::PasswordIncorrect, E::Plain, false, "  Incorrect password ... model remains hidden."},
    {Msg::LineTooLongToShow, E::Plain, false,
     "  LOOK/SAVE failed ... the following line is too long:{I1:8}\n"
     "  Increase the terminal width."},
    {Msg::PasswordVerificationFailed, E::Plain, false, "  Password verification failed ... model will not be hidden."},
    {Msg::ModelTooShortToHide, E::Plain, false,
     "  Model must be at least 64 characters long for encryption.\n"
     "  Model will not be saved."},
    {Msg::FileNameTooLong, E::Plain, false, "  The maximum number of characters in a file name is:{I1:4}"},
    {Msg::CommandInvalid, E::Plain, false,
     "  Invalid command: {T1:64}\n"
     "  Type 'COM' to see valid commands."},
    {Msg::CommandAmbiguous, E::Plain, false,
     "  Ambiguous command: {T1:64}\n"
     "  Type 'COM' to see valid commands."},
    {Msg::TooManyBatchErrors, E::Plain, false, "  Too many consecutive errors in batch mode.  TARVO will stop."},
    {Msg::ConfigurationNotWritable, E::Plain, false, "  Unable to write CNF file to startup and working directories."},
    {Msg::RangeAnalysisOnIntegerModel, E::Plain, false, "  Range analysis not allowed on integer programming models."},
    {Msg::RangeReportDisabled, E::Plain, false, "  Range reports not possible when range analysis is disabled."},
    {Msg::DebugNeedsInfeasibleModel, E::Plain, false, "  Models must be either infeasible or unbounded to be debugged."},
    {Msg::NullSetAttributeInitialized, E::Position, false, "  Attempt to initialize an attribute of a null set."},
    {Msg::UserFunctionUnsupported, E::Position, false,
     "  The @USER() function is not currently supported on this platform."},
    {Msg::VariableNameUnknown, E::Plain, false,
     "  The following variable name was not recognized:\n"
     "    {T2:132}"},
    {Msg::VariableDimensionDiffers, E::Plain, false,
     "  The following variable is of a different dimension:\n"
     "    {T2:132}"},
    {Msg::ParameterIndexOutOfRange, E::Plain, false, "  The parameter index must be between 1 and{I2:4}."},
    {Msg::ParameterValueInvalid, E::Plain, true,
     "  The parameter value is not valid.\n"
     "  A decimal value was expected in the range of:\n"
     "  An integer value was expected in the range of:"},
    {Msg::ParameterNameUnknown, E::Plain, false, "  The following parameter name was not recognized: {W2}"},
    {Msg::ParametersNotWritable, E::Plain, false, "  Unable to write parameters to configuration file."},
    {Msg::ConfigurationErrors, E::Plain, false, "   One or more errors occurred while reading configuration file."},
    {Msg::WorkbookCannotInitialize, E::Plain, false, "  Unable to initialize workbook for OLE transfers."},
    {Msg::OutputOperationsIncomplete, E::Plain, false, "  Unable to complete all output operations."},
    {Msg::FixedVariableViolatesSemicontinuous, E::Plain, false,
     "  The following fixed variable violates its\n"
     "  semicontinuous bounds: {VAR:1:180}\n"
     "  Variable value: {R1}\n"
     "  Lower bound:    {R2}\n"
     "  Upper bound:    {R3}"},
    {Msg::TextOutputFailed, E::Plain, false, "  Error ({I1:1}) performing @TEXT() output operation."},
    {Msg::HiddenModelMalformed, E::Plain, false, " Encrypted model is not in the proper format."},
    {Msg::DivertNestingTooDeep, E::Plain, false, "  Too many nested divert files."},
    {Msg::DivertCannotOpen, E::Plain, false,
     "  Divert command failed.  Unable to open file:\n"
     "    {T1}"},
    {Msg::DualsDisabled, E::Line, false,
     "  A dual value was requested but dual computations\n"
     "  are disabled."},
    {Msg::RangeOnSubstitutedRow, E::Line, false,
     "  Range values were requested on a row that was\n"
     "  substituted from the model."},
    {Msg::OutputLengthsDiffer, E::Plain, false,
     "  Output operation failed. Model objects not of same length:\n"
     "\n"
     "     {T2}"},
    {Msg::PointerArgumentsInvalid, E::Position, false, "  Invalid argument list for @POINTER function."},
    {Msg::PointerOutputFailed, E::Plain, false, "  Error ({I1:1}) performing @POINTER() output operation."},
    {Msg::NamesInModelAndData, E::Plain, true,
     "  The following names appeared in the model and the data:\n"
     "    "},
    {Msg::WarnNotEvaluated, E::Plain, false, "  Unable to evaluate all @WARN() functions."},
    {Msg::OleUnsupported, E::Position, false, "  @OLE() function not supported on this platform."},
    {Msg::OutputNamesNeedValues, E::Line, false,
     "  Target range names and ODBC column names can't\n"
     "  take default values for index variable output."},
    {Msg::OdbcUnsupported, E::Position, false, "  ODBC interface not supported on this platform."},
    {Msg::PointerUnsupported, E::Position, false, "  @POINTER() not supported on this platform."},
    {Msg::CommandUnsupported, E::Plain, false, "  Command not supported on this platform."},
    {Msg::SetInInitSection, E::Position, false, "  Set definitions not allowed in INIT sections."},
    {Msg::SetRedefined, E::Position, false, "  Attempt to redefine a previously defined set."},
    {Msg::MemberNameOmitted, E::Position, false, "  Set member names may not be omitted in Data statements."},
    {Msg::DataArgumentCountWrong, E::Position, false,
     "  Incorrect number of arguments in a DATA/INIT/CALC statement.\n"
     "      Argument count must be a multiple of: {I2:12}\n"
     "                 Number of arguments found: {I3:12}\n"
     "                                Parent set: {SET:4}"},
    {Msg::IndexOnUndefinedSet, E::Position, false, "  Attempt to use @INDEX() on an undefined set."},
    {Msg::MemberNameExpected, E::Position, false, "  A set member name was expected."},
    {Msg::DerivedMemberNotInParent, E::Position, false, "  A derived set member is not contained in its parent set."},
    {Msg::OneSetPerDataStatement, E::Position, false, "  Only one set may be defined in each DATA statement."},
    {Msg::IndexNameShared, E::Position, false, " Index variables may not share names with other variables."},
    {Msg::MixedRangeTypes, E::Plain, false,
     "  Attempt to initialize mixed data types (text and numeric)\n"
     "  from a single workbook range: {T2}"},
    {Msg::ObjectValueCountWrong, E::Position, false,
     "  Invalid number of data values for object:\n"
     "    {T2:64}\n"
     "  Number of values found:   {I2:12}\n"
     "  Number of values expected:{I3:12}"},
    {Msg::NameInvalid, E::Position, false,
     "  Invalid TARVO name:\n"
     "    {T2}"},
    {Msg::SetExportUnsupported, E::Position, false, "  Set exports not supported with this function."},
    {Msg::OutputLengthsVary, E::Line, false,
     "  Attempt to output objects of varying length to a\n"
     "  tabular device:\n"
     "    {T2}"},
    {Msg::RangeCountWrong, E::Plain, true,
     "  Incorrect number of ranges specified: {I1:12}\n"
     "  Number of ranges required:            {I2:12}\n"
     "  Incorrect number of ranges specified."},
    {Msg::ModifierOnText, E::Position, false, "  Output modifiers not allowed on text data."},
    {Msg::RuntimeMembersRefused, E::Position, false, "  Runtime input of set members is not allowed."},
    {Msg::InternalSolverError, E::Plain, false, "  Internal solver error.  Contact PELKA Systems."},
    {Msg::SolverNumericError, E::Plain, false,
     "  A numeric error occurred in the solver. Check for potentially\n"
     "  undefined arithmetic operations in the model's constraints."},
    {Msg::PreprocessorOutOfMemory, E::Plain, false, "  Out of memory in preprocessor."},
    {Msg::SystemMemoryShort, E::Plain, false, "  Not enough virtual system memory."},
    {Msg::PostprocessorOutOfMemory, E::Plain, false, "  Out of memory during solver postprocessing."},
    {Msg::SetOutOfMemory, E::Plain, false,
     "  Out of memory allocating set:\n"
     "    {SET:2}"},
    {Msg::SetOutOfStack, E::Line, false,
     "  Out of stack space allocating set:\n"
     "    {SET:2}"},
    {Msg::NamesPatched, E::Plain, false,
     "  The model translator had to patch names to make them compatible:\n"
     "     var names patched: {I1:12}\n"
     "     row names patched: {I2:12}\n"
     "  Name collisions may have occurred."},
    {Msg::ModelStructureNotCreated, E::Plain, false, "  Unable to create model data structure."},
    {Msg::ModelStructureNotRead, E::Plain, false, "  Error extracting data from model structure."},
    {Msg::ModelFileLineInvalid, E::Plain, true,
     "  Error in MPS, MPI or LP file on line number: {I1:12}\n"
     "\n"
     "  Text of invalid line:\n"
     " {T2}\n"
     "  Error in MPS, MPI or LP file."},
    {Msg::SpDistTableMisused, E::Line, false,
     "  Invalid use of SP table declaration function @SPDISTTABLE.\n"
     "  Correct usage is:\n"
     "\n"
     "     @SPDISTTABLE( OUTCOMES, RANDOMS [,PROB]);"},
    {Msg::RangeValuesDisabled, E::Line, false,
     "  Range values can't be reported when range\n"
     "  analysis is disabled."},
    {Msg::QrandOnSet, E::Position, false, "  Sets may not be intialized with @QRAND."},
    {Msg::QrandOneAttribute, E::Position, false,
     "  Only one LHS attribute may be intitialized in\n"
     "  an @QRAND statement."},
    {Msg::QrandNeedsDenseSet, E::Position, false, "  Attributes initialized with @QRAND must belong to dense sets."},
    {Msg::SeedInvalid, E::Position, false, "  Invalid seed."},
    {Msg::ImplicitSetInvalid, E::Position, false, "  Invalid implicit set definition."},
    {Msg::ApiError, E::Plain, true,
     "  The PELKA API returned the following error code:{I1:12}\n"
     "  PELKA API routine: {T1:64}\n"
     "  "},
    {Msg::WkxRetired, E::Position, false, "  @WKX() no longer supported. Use @OLE() instead."},
    {Msg::SolutionUnavailable, E::Plain, false, "  A solution is not available for this model."},
    {Msg::EnvironmentNotCreated, E::Plain, false, "  Unable to create environment data structure."},
    {Msg::FileWriteFailed, E::Plain, false, "  An error occurred while attempting to write to a file."},
    {Msg::DualUnavailable, E::Plain, false,
     "  A dual solution does not exist for this model.  Only the\n"
     "  primal will be displayed."},
    {Msg::VacuousMaxMin, E::Line, false, "  The model contains one or more vacuous @MAX or @MIN functions."},
    {Msg::QuadraticNotConvex, E::Plain, false,
     "  Quadratic model is not convex.  Please verify model is\n"
     "  correct or disable Quadratic Recognition with:\n"
     "\n"
     "     TARVO | Options | Nonlinear Solver | Quadratic Recognition."},
    {Msg::DualNotComputed, E::Plain, false,
     "  Unable to compute dual solution.  Try turning off dual\n"
     "  computations and re-solving. API code:{I1:12}"},
    {Msg::LocallyInfeasible, E::Plain, false,
     "  The model is locally infeasible.  However, feasible solutions\n"
     "  may or may not exist in other regions.  Consider invoking the\n"
     "  global solver or the multistart feature."},
    {Msg::PoorlyScaled, E::Plain, true,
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
    {Msg::LinearizationWithGlobal, E::Plain, false,
     "  A model may not be solved with linearization and the\n"
     "  global solver simultaneously enabled.  Linearization\n"
     "  will be temporarily disabled."},
    {Msg::MissingLeftParenthesis, E::Position, false, "  Missing left parenthesis."},
    {Msg::WriteforOutsideDataCalc, E::Position, false, "  @WRITEFOR() may only appear in DATA and CALC sections."},
    {Msg::RelationInWritefor, E::Position, false, "  Relational operators not allowed in @WRITEFOR() statements."},
    {Msg::WriteforMisused, E::Position, false, "  Invalid usage of @WRITEFOR() function."},
    {Msg::OutputArithmeticError, E::Line, false,
     "  Arithmetic error in output operation.\n"
     "  Instruction pointer:{I3:12}"},
    {Msg::SetSubscriptOutOfRange, E::Line, false,
     "  Subscript out of range on set name:\n"
     "    {SET:1}"},
    {Msg::TextOperandRefused, E::Position, false, "  Text operand not permitted here."},
    {Msg::DuplicateInitialization, E::Position, false, "  Duplicate initialization of a variable."},
    {Msg::ModifierRefused, E::Position, false, "  Output modifiers not allowed here (e.g., @DUAL)."},
    {Msg::TextArgumentExpected, E::Line, false, "  Prefix function expected a text argument."},
    {Msg::NumericArgumentExpected, E::Line, false, "  Prefix function expected a numeric argument."},
    {Msg::IndexArgumentExpected, E::Plain, false, "  Prefix function expected a row or variable index argument."},
    {Msg::RowInstanceNotFound, E::Line, false,
     "  Unable to find a specified instance of row name:\n"
     "    {ROW:1}"},
    {Msg::TextOperationUnsupported, E::Line, false, "  Unsupported operation on text operand."},
    {Msg::TextHandlesExhausted, E::Line, false, "  Text handle limit exceeded -- expression is too complex."},
    {Msg::ReferenceArgumentExpected, E::Line, true,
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
    {Msg::DynamicRangeOverflow, E::Plain, false, "  A dynamic range exceeded boundary limits writing to range: {T2}"},
    {Msg::RangeTooSmall, E::Line, false,
     "  The following range is too small to receive\n"
     "  all requested output: {T2}\n"
     "\n"
     "     Cells in range: {I1:12}\n"
     "     Cells required: {I2:12}"},
    {Msg::CalcExpressionInvalid, E::Plain, true,
     "  Invalid format for a CALC expression.  CALC expressions\n"
     "  must be simple assignments, e.g., x = f(...);\n"
     "\n"
     "  The error occurred on, or near, the following line:\n"
     "\n"
     "{POS}"},
    {Msg::DefaultWorkbookClosed, E::Plain, false, "  Default workbook not open."},
    {Msg::RangeColumnCountWrong, E::Position, false,
     "  The following range: {T2}\n"
     "  Must have a column count equal to the number of\n"
     "  model objects being imported/exported: {I2:12}"},
    {Msg::ApiParameterIndexInvalid, E::Plain, false, "  Invalid API parameter index."},
    {Msg::ApiParameterTypeInvalid, E::Plain, false, "  Invalid API parameter type."},
    {Msg::ApiParameterValueInvalid, E::Plain, false, "  Invalid API parameter value."},
    {Msg::ApiParameterNotSet, E::Plain, true,
     "  Unable to set Pelka API parameter:\n"
     "       id: {I1:12}\n"
     "     type:          INT\n"
     "    value: {I3:12}\n"
     "     type:       DOUBLE\n"
     "    value: {R1}"},
    {Msg::RangeAnalysisOnQuadratic, E::Plain, false, "  Range analysis not available on quadratic programs."},
    {Msg::DebugInterrupted, E::Plain, false, "  The debugging process was interrupted. Results are incomplete."},
    {Msg::NumbersTruncated, E::Plain, false, "{TRUNC} large number(s) were truncated to a value of: {INFG}"},
    {Msg::NonlinearAsLinear, E::Plain, false,
     "  The model is nonlinear and may not be generated as a\n"
     "  linear program.  The nonlinearity was found in row:\n"
     "     {T1}"},
    {Msg::FormatMisused, E::Line, false,
     "  @FORMAT() requires two arguments.  The first is the value to be\n"
     "  displayed and may be either numeric or text.  The second is the\n"
     "  format template, which must be text.  For example:\n"
     "     @FORMAT( X, '14.5g')\n"
     "  will cause X to be displayed using five significant digits in a\n"
     "  field of 14 characters."},
    {Msg::RangeAnalysisUnavailable, E::Plain, false, "  Range analysis not currently available on this model."},
    {Msg::TableDimensionTooLarge, E::Plain, false,
     "  Objects displayed by @TABLE() are limited to\n"
     "  a dimension of:{I1:12}"},
    {Msg::ReportTooWide, E::Plain, false,
     "  A report is too wide to display. Increase the page\n"
     "  width limit and try again."},
    {Msg::TableMisused, E::Plain, false,
     "  Invalid use of @TABLE() output function.  Use one of:\n"
     "\n"
     "     @TABLE( Attr|Set);\n"
     "     @TABLE( Attr|Set, nm_hz_ind);\n"
     "     @TABLE( Attr|Set, prim_set_hz_1,..., prim_set_hz_i);\n"
     "     @TABLE( Attr|Set, prim_set_1,..., prim_set_n, nm_hz_ind);\n"
     "\n"
     "  Currently, @TABLE() output may only be routed to @TEXT()."},
    {Msg::IfcNestingTooDeep, E::Position, false,
     "  An @IFC structure is too deeply nested.\n"
     "  Nesting limit is:{I2:12}"},
    {Msg::IfcMisused, E::Position, false, "  Invalid use of @IFC construct."},
    {Msg::MultipleElse, E::Position, false, "  Multiple @ELSE blocks were found."},
    {Msg::IfcOutsideCalc, E::Position, false, "  @IFC control structure only allowed in CALC sections."},
    {Msg::IfcUnterminated, E::Position, false, "  An unterminated @IFC structure was found."},
    {Msg::SolveOutsideCalc, E::Position, false, "  The @SOLVE() function is only valid in CALC sections."},
    {Msg::SubmodelNameMisused, E::Position, false, "  Invalid use of a submodel name."},
    {Msg::SubmodelNameNotUnique, E::Position, false, "  Submodel names must be unique."},
    {Msg::SubmodelNotValidHere, E::Position, false, "  Submodel not valid here."},
    {Msg::SubmodelUndefined, E::Position, false, "  Submodel not defined yet."},
    {Msg::SubmodelUnterminated, E::Plain, false, "  Model contains an unterminated SUBMODEL statement."},
    {Msg::ReferenceExpected, E::Plain, false, "  A variable or row reference was expected."},
    {Msg::CalcOnlyOperation, E::Position, false, "  This operation allowed only in CALC sections (e.g., @SOLVE())."},
    {Msg::SetParameterInvalid, E::Position, false, "  Invalid parameter argument for @SET( param, value)"},
    {Msg::CalcFunctionMisused, E::Position, false, "  Improper usage of a CALC command function (e.g., @SOLVE())."},
    {Msg::WhileOutsideCalc, E::Position, false, "  @WHILE() allowed only in CALC sections."},
    {Msg::SetArgumentInvalid, E::Line, false, "  Invalid argument for @SET( 'param', value)"},
    {Msg::StopStatement, E::Plain, false,
     "  Model execution halted.  STOP statement encountered\n"
     "  at line: {ELINE:12}\n"
     "\n"
     " {T2}"},
    {Msg::FileNameLengthExceeded, E::Position, false, "  File name length exceeds: {CAP:12}"},
    {Msg::BreakOutsideLoop, E::Position, false,
     "  @BREAK() may only appear in @WHILE() and @FOR() loops\n"
     "  inside a CALC section."},
    {Msg::ReleaseArgumentInvalid, E::Line, false,
     "  Invalid argument for @RELEASE().  Arguments must be\n"
     "  single variable references, e.g., @RELEASE( X)."},
    {Msg::ApisetArgumentInvalid, E::Line, false, "  Invalid argument for @APISET( param-id, 'int|double', value)"},
    {Msg::DebugFeasibleModel, E::Plain, false, "  Model was found to be feasible and cannot be debugged."},
    {Msg::SemicontinuousDuplicates, E::Plain, false, "  Duplicate variables were found in the semi-continuous set."},
    {Msg::SemicontinuousBoundsOutOfRange, E::Plain, false, "  Bounds out of range on a semi-continuous variable."},
    {Msg::SetLabelTooLong, E::Line, false,
     "  @SPCHANCE, @SOS, or @CARD set label exceeds length limit of:           64"},
    {Msg::SetLabelReused, E::Line, false, "  Variable set label used to represent more than one set type."},
    {Msg::SosLabelExpected, E::Line, false,
     "  The first argument to @SOS/@CARD must be a string, representing\n"
     "  the label for the variable set (e.g., @SOS1( 'MYSET', X)."},
    {Msg::SosFixedVariable, E::Plain, false,
     "  The SOS/CARD set:            {SOS:1}\n"
     "  Contains the fixed variable: {VAR:2:200}"},
    {Msg::CardinalityMissing, E::Plain, false,
     "  No cardinality was specified for @CARD set: {SOS:1}\n"
     "  Enter cardinality with @CARD('SET', N), where N is a\n"
     "  non-negative integer."},
    {Msg::DualNeedsLinear, E::Plain, false, "  Dual models may only be generated for linear programs."},
    {Msg::GlobalUnsupportedFunctions, E::Plain, false,
     "  The model contains functions not supported by the global\n"
     "  solver.  You will need to either remove these functions or\n"
     "  disable the global solver option."},
    {Msg::Primal2NeedsBarrier, E::Plain, false,
     "  Primal2 may not be run without barrier running in parallel.\n"
     "  Please enable barrier on a core."},
    {Msg::SosInconsistentBounds, E::Plain, false,
     "  Inconsistent bounds on variable: {VAR:2:200}\n"
     "  in the SOS/CARD set: {SOS:1}"},
    {Msg::DynamicSetInvalid, E::Position, false,
     "  Error in dynamic set definition for set:\n"
     "    {SET:2}"},
    {Msg::SetUnallocated, E::Line, false,
     "  An unallocated set was referenced:\n"
     "    {SET:1}"},
    {Msg::CalcIoSyntax, E::Position, false, "  Invalid syntax for a CALC section I/O operation."},
    {Msg::IoOutsideSections, E::Position, false, "  I/O operations may only appear in CALC, DATA and INIT sections."},
    {Msg::SetInitializedOutsideSections, E::Position, false,
     "  Sets may only be initialized in SETS and DATA sections."},
    {Msg::PointerMixesTypes, E::Position, false,
     "  Text and numeric objects can't be combined in a\n"
     "  single @POINTER operation."},
    {Msg::PointerSetOperationInvalid, E::Position, false,
     "  Invalid @POINTER set I/O operation.  @POINTER can only\n"
     "  reference one set at a time.  Additional sets and/or\n"
     "  attributes will require additional @POINTER statements."},
    {Msg::RankMisused, E::Position, false,
     "  Incorrect usage of @RANK or @SORT. Valid syntax is:\n"
     "\n"
     "     ATTR = @RANK( ATTR1[,...,ATTRN]);\n"
     "               or:\n"
     "     ATTR = @SORT( ATTR1[,...,ATTRN]);\n"
     "\n"
     "  In addition, @RANK and @SORT may only be used in CALC sections."},
    {Msg::SoluMisused, E::Position, false,
     "  Incorrect usage of @SOLU.  Valid syntax is:\n"
     "\n"
     "     @SOLU( [0|1[, OBJECT_NAME[, 'HEADER_TEXT']]]);\n"
     "\n"
     "  In addition, @SOLU may only be used in CALC sections."},
    {Msg::StageDeclarationMisused, E::Line, false,
     "  Incorrect usage of @SPSTGVAR/@SPSTGRNDV/@SPSTGROW.\n"
     "  Valid syntax is:\n"
     "\n"
     "     @SPSTGVAR( STAGE, VARIABLE_REFERENCE);\n"
     "     @SPSTGRNDV( STAGE, VARIABLE_REFERENCE);\n"
     "     @SPSTGROW( STAGE, ROW_REFERENCE);"},
    {Msg::StageInvalid, E::Line, false,
     "  Invalid stage value. Stages must be non-negative integers.\n"
     "  In addition, random variables are not allowed in stage 0."},
    {Msg::StochasticPropertyRepeated, E::Line, false, "  Stochastic properties may only be assigned once."},
    {Msg::DistributionDeclarationInvalid, E::Position, false, "  Invalid declaration of a stochastic distribution."},
    {Msg::NameTooLong, E::Position, false, "  Name is too long.  Max allowed length is:          64"},
    {Msg::DistributionNameInUse, E::Position, false, "  Name already in use: {T2:64}"},
    {Msg::DistributionParameterInvalid, E::Line, false, "  Invalid distribution parameter:{R1}"},
    {Msg::SpTableOutcomeMisused, E::Position, false, "  Invalid use of @SPTABLEOUTC( 'NAME', PROB, X1,...,XN)."},
    {Msg::OutcomeTableUndefined, E::Position, false, "  Outcome table name not previously defined: {T2:40}"},
    {Msg::OutcomeCountWrong, E::Position, false, "  Incorrect number of outcomes for outcome table: {T2:40}"},
    {Msg::SpTableRandomMisused, E::Position, false, "  Invalid use of @SPTABLERNDV( 'NAME', RV1,...,RVN)."},
    {Msg::RandomVariableCountWrong, E::Position, false,
     "  Incorrect number of random variables assigned to distribution:\n"
     "    {T2:40}"},
    {Msg::RandomVariableUndeclared, E::Position, false,
     "  Variables assigned to distributions must be designated\n"
     "  as random variables using @SPSTGRNDV()."},
    {Msg::RandomVariableReassigned, E::Position, false, "  Random variables can be assigned to only one distribution."},
    {Msg::SpTableInstanceMisused, E::Position, false, "  Invalid use of @SPTABLEINST( 'DISTNAME', 'INSTNAME')."},
    {Msg::SpSampleSizeMisused, E::Position, false, "  Invalid use of @SPSAMPSIZE( STAGE, SAMPSIZE)."},
    {Msg::ProbabilitiesNotOne, E::Plain, false,
     "  Probabilities do not sum to 1 for outcome table:\n"
     "     {T1}\n"
     "  Sum of probabilities: {R1}"},
    {Msg::OutcomeTableEmpty, E::Plain, false,
     "  No outcomes declared for outcome table:\n"
     "    {T1}"},
    {Msg::StageWithoutRandoms, E::Plain, false, "  No random variables assigned to stage:{I1:12}"},
    {Msg::CorrelationTypesMixed, E::Line, false, "  SP correlation types can't be mixed in the same model."},
    {Msg::StochasticNeedsTwoStages, E::Plain, false, "  Stochastic programs must have at least two stages."},
    {Msg::LinearizationOnStochastic, E::Plain, false,
     "  Linearization option not permitted on stochastic\n"
     "  programs.  You may use the global solver instead.\n"
     "  Linearization will be temporarily disabled."},
    {Msg::CorrelationMatrixInvalid, E::Plain, false, "  Invalid SP correlation matrix."},
    {Msg::CorrelatedNonRandom, E::Plain, false,
     "  Attempt to correlate the non-random variable:\n"
     "    {VAR:1}"},
    {Msg::CorrelationInvalid, E::Position, false,
     "  Invalid correlation coefficient: {R1}\n"
     "  for the following variables:\n"
     "    {VAR:1}\n"
     "    {VAR:2}"},
    {Msg::ScenarioIndexInvalid, E::Position, false,
     "  Scenario indices must be integral, greater than 0, and\n"
     "  may not exceed the total number of scenarios."},
    {Msg::ScenarioIndexOutOfRange, E::Position, false, "  Scenario index out of range.  Index value:{I1:12}"},
    {Msg::MemberRepeated, E::Line, true,
     "  The following set member:\n"
     "    \n"
     "  appears more than once in set:\n"
     "    {SET:2}"},
    {Msg::DeterministicEquivalentFailed, E::Plain, true,
     "  Unable to generate the deterministic equivalent.\n"
     "\n"
     "  "},
    {Msg::NotStochastic, E::Plain, false, "  The model is not a stochastic program."},
    {Msg::ScenarioSolutionsMissing, E::Plain, false, "  One or more SP scenario solutions do not exist."},
    {Msg::ScenarioLoadFailed, E::Line, false,
     "  @SPLOADSCEN() failed for scenario: {I1:12}\n"
     "  Scenario solution not defined."},
    {Msg::ScenarioModelFailed, E::Plain, true,
     "  Unable to generate individual scenario model.\n"
     "\n"
     "  "},
    {Msg::StageWithoutConstraints, E::Plain, false, "  No constraints were assigned to stage:{I1:12}"},
    {Msg::RandomVariableUnassigned, E::Plain, false,
     "  The following random variable is not assigned\n"
     "  to a stochastic distribution:\n"
     "\n"
     "    {VAR:1}"},
    {Msg::RandomAttributeStagesDiffer, E::Plain, false,
     "  The following random variable attribute has\n"
     "  elements belonging to different stages:\n"
     "\n"
     "    {ATTR:1}"},
    {Msg::ProbabilityNotConstant, E::Plain, false,
     "  The following probability or outcome attribute\n"
     "  contains non-constant elements:\n"
     "\n"
     "    {ATTR:1}"},
    {Msg::SampleSizesTooSmall, E::Plain, false,
     "  The SP sample sizes are not large enough to\n"
     "  generate a meaningful sample."},
    {Msg::MpiCodeUnsupported, E::Plain, false, "  Unsupported MPI instruction code: {I1:12}"},
    {Msg::MultipleWildcards, E::Plain, false, "  Multiple wildcard characters (*) not supported."},
    {Msg::ChartFailed, E::Line, false, "  Error executing an @CHART function."},
    {Msg::ChartTypeInvalid, E::Line, false,
     "  Invalid chart type, use: 'BAR', 'BUBBLE','CONTOUR',\n"
     "  'CURVE', 'HISTO', 'LINE', 'NETARC', 'NETNODE',\n"
     "  'PIE', 'RADAR', 'SCATTER', or 'SURFACE'."},
    {Msg::ChartArgumentInvalid, E::Line, false, "  Invalid argument for an @CHART function."},
    {Msg::ChartInApi, E::Position, false, "  @CHART functions not supported in TARVO API."},
    {Msg::StageWithoutRecourse, E::Plain, true,
     "  No recourse variables assigned to stage:{I1:12}\n"
     "  No recourse variables assigned to at least one stage."},
    {Msg::SpChanceMisused, E::Line, false,
     "  Invalid @SPCHANCE usage.  Use one of the following:\n"
     "     @SPCHANCE( <set_name>, \"<= or >=\", probability[, objflag]);\n"
     "     @SPCHANCE( <set_name>, <row_name>);"},
    {Msg::ChanceNeedsOneStage, E::Plain, false, "  Chance-constrained programs can currently have only one stage."},
    {Msg::ChanceSetEmpty, E::Plain, false,
     "  The following chance-constrained set is empty:\n"
     "\n"
     "    {CHANCE:1}"},
    {Msg::ChanceSetNameInUse, E::Line, false, "  The chance-constrained set name is already in use."},
    {Msg::ChanceSetUndefined, E::Line, false,
     "  The chance-constrained set name was not previously defined.\n"
     "  using: @SPCHANCE( 'name', '<='|'>=', probability."},
    {Msg::ChanceRowWithoutRandoms, E::Plain, false,
     "  The chance-constrained row:\n"
     "\n"
     "      {ROW:1}\n"
     "\n"
     "  does not contain any random variables."},
    {Msg::ObjectiveInChanceSet, E::Plain, false,
     "  The objective row may not be assigned to a\n"
     "  chance-constrained set."},
    {Msg::AssumeLinearOnStochastic, E::Plain, false,
     "  The 'Assume Model is Linear' option may not be applied\n"
     "  to stochastic models."},
    {Msg::StochasticNeedsTwoScenarios, E::Plain, false, "  Stochastic models must have at least 2 scenarios."},
    {Msg::RandomsOutsideChanceRow, E::Plain, false,
     "  A non-chance-constrained row contains random variables:\n"
     "\n"
     "    {ROW:1}"},
    {Msg::RowInTwoChanceSets, E::Plain, false,
     "  The following row has more than one CCP set assignment:\n"
     "\n"
     "    {ROW:1}"},
    {Msg::SetReferenceInvalid, E::Plain, false,
     "  An invalid set reference was found inside the model's constraints.\n"
     "  The reference was to set: {SET:2}"},
    {Msg::FunctionCodeInvalid, E::Plain, false,
     "  An invalid/unsupported function code was encountered.\n"
     "  Processing will halt. Contact PELKA Systems for assistance."},
    {Msg::AlterFailed, E::Plain, false, "  Unable to complete ALTER command -- processing terminated."},
    {Msg::VariableViolatesBounds, E::Plain, false,
     "  The following variable violates its bounds:\n"
     "  {VAR:1:180}\n"
     "  Variable value: {R1}\n"
     "  Lower bound:    {R2}\n"
     "  Upper bound:    {R3}"},
    {Msg::VariableViolatesIntegrality, E::Plain, false,
     "  The following variable violates its integrality condition:\n"
     "     {VAR:1:180}"},
    {Msg::MultistartWithSlp, E::Plain, false,
     "  The multistart option may not be used in conjunction with\n"
     "  SLP solver option.  Multistart will be disabled."},
    {Msg::SectionsNested, E::Position, false, "  Nested CALC and/or PROCEDURE sections not allowed."},
    {Msg::ProcedureRecursionLimit, E::Position, false, "  The limit on recursive prodedure calls is: {I1:12}"},
    {Msg::DebugStochasticUnsupported, E::Position, false,
     "  Debugging currently not supported for stochastic models.\n"
     "  As an alternative, you may generate the deterministic\n"
     "  equivalent model and debug it instead."},
    {Msg::InsertMemberInvalid, E::Line, true,
     "  Invalid set member for insertion in to set:\n"
     "    {SET:2}"},
    {Msg::InsertIntoPrimitive, E::Line, true,
     "  Inserting members into primitive sets is not currently\n"
     "  supported.  Use a derived set instead.\n"
     "\n"
     "  Set name: {SET:2}"},
    {Msg::ModelEntirelyFixed, E::Plain, false,
     "  The model is entirely fixed.  You may need to disable fixed\n"
     "  variable reduction."},
    {Msg::BlockrowMisused, E::Line, false, "  Improper use of @BLOCKROW( BLOCKID, ROWNAME) function."},
    {Msg::BlockPartitionNotFound, E::Plain, false, "  Unable to find a block partitioning."},
    {Msg::ProcedureReferenceInvalid, E::Position, false, "  Invalid procedure reference."},
    {Msg::IntegralMisused, E::Line, false,
     "  Invalid use of @INTEGRAL.  Correct usage is:\n"
     "\n"
     "     @INTEGRAL( Procedure, X, LowerBoundX, UpperBoundX, Y)"},
    {Msg::PosdMisused, E::Plain, false,
     "  Invalid use of @POSD.  Correct usage is:\n"
     "\n"
     "     @POSD( X)\n"
     "\n"
     "  where X is a matrix of optimizable variables. The matrix\n"
     "  must be lower triangular, upper triangular or square.\n"
     "  If the matrix is sparse, then it must be lower or upper triangular.\n"
     "  @POSD() statements may not appear in CALC sections."},
    {Msg::ChartUnsupported, E::Position, false, "  @CHART() not supported on this platform."},
};

// The array bound is deduced from the initialiser list, so the compiler accepts the table at
// whatever length it has. This check ties that length to CATALOGUE_SIZE: adding or deleting an
// entry without changing the constant stops the build, and so does an entry dropped by accident in
// a merge. It compares counts only. Swapping one entry for another passes here, and the failure
// does not say which entry is extra or absent; the checks below look at the numbers themselves.
static_assert(std::size(CATALOGUE) == CATALOGUE_SIZE, "catalogue size");

// Proves the order of the whole table by looking at neighbours only: if each number is greater
// than the one before it, any two entries are in order. The comparison is strict, so it also
// proves that no number occurs twice. With numbers 3, 4, 4 the loop reaches the last pair, finds 4
// >= 4 and returns false. The function is constexpr and its one use is the static_assert after it,
// so it is evaluated while compiling and adds no work to a lookup.
constexpr bool sorted_by_number() {
  // Starts at 1 because each step looks back at entry i - 1. The index is unsigned, so starting at
  // 0 would make i - 1 wrap to the largest std::size_t and read outside the array, which a
  // constant expression does not allow. A table with a single entry would skip the loop and be
  // judged by the end checks alone.
  for (std::size_t i = 1; i < std::size(CATALOGUE); ++i)
    if (CATALOGUE[i - 1].number() >= CATALOGUE[i].number()) return false;
  // Fixes both ends of the range once the order is known: the first entry must have number 0 and
  // the last LAST_CATALOGUE_NUMBER, so every number in the table lies between them. A new message
  // with a higher number than the current last one therefore needs that constant changed as well
  // as CATALOGUE_SIZE. Gaps inside the range pass, so a number is not an index. For example,
  // SyntaxError stands at index 9, but 9 and 10 are in RETIRED, so its number is at least 11. That
  // is why find_message searches instead of subscripting.
  return CATALOGUE[0].number() == 0 && CATALOGUE[std::size(CATALOGUE) - 1].number() == LAST_CATALOGUE_NUMBER;
}
// The binary search in find_message relies on this. With entries out of order it could step past a
// message that is in the table and return nullptr, with no other sign that something is wrong;
// with a duplicate number it would return the first of the two and the second text could not be
// reached. Put a new entry at the place its numeric value demands, which need not be next to
// messages on the same subject. What counts is the value from number(), not the spelling of the
// enumerator.
static_assert(sorted_by_number(), "catalogue entries sorted by number");

// Numbers that once had texts; they print the generic unexpected-error text.
constexpr int RETIRED[] = {9, 10, 25, 79, 95, 96, 97, 98, 99, message_number(Msg::UnexpectedError), 333};

// Compares every retired number with every catalogue entry, so the result depends on the order of
// neither list. The cost is the product of the two lengths, but it is paid only during
// compilation, as the one use is in the static_assert below. The entry for UnexpectedError goes
// through message_number, so if that enumerator is given another value the check tests the new
// value with no edit to RETIRED.
constexpr bool retired_not_in_catalogue() {
  // The outer loop copies plain ints, while the inner one binds each MessageEntry by const
  // reference, since only its number is read. The first match ends the search with false: if an
  // entry numbered 25 were added to the table while 25 stays in RETIRED, the third pass of the
  // outer loop would find it.
  for (int r : RETIRED)
    for (const MessageEntry& e : CATALOGUE)
      if (e.number() == r) return false;
  // Reaching this point means that the two lists share no number. It does not mean that together
  // they cover the range from 0 to LAST_CATALOGUE_NUMBER. A number left out of both still
  // compiles; for it find_message returns nullptr and is_retired_message returns false. When a
  // message is withdrawn, deleting its entry is therefore not enough to have it reported as
  // retired: the number must also be added to RETIRED by hand.
  return true;
}
// Keeps the answers of the two lookup functions exclusive: whenever is_retired_message returns
// true, find_message returns nullptr for the same number, so a caller may ask them in either
// order. To give a retired number a text again, take it out of RETIRED in the same change that
// adds the entry, and raise CATALOGUE_SIZE by one. Retiring a message is the reverse: move the
// number to RETIRED and lower the size by one, and if it was the highest number, change
// LAST_CATALOGUE_NUMBER too.
static_assert(retired_not_in_catalogue(), "retired numbers have no text");

}  // namespace

// Finds the entry by binary search, so the number of comparisons grows with the logarithm of the
// table length. Any int may be passed: a negative number, one past the end of the range or one
// that falls in a gap gives nullptr, and the caller must test for that before using the result.
// The pointer refers to an element of the constant table, which has static storage duration, so it
// stays valid for as long as the program runs and must not be deleted. Nothing is cached or
// changed between calls.
const MessageEntry* find_message(int number) {
  // Yields the first entry whose number is not less than the one wanted, which is not necessarily
  // a match. The comparison takes an entry on the left and an int on the right, the order in which
  // std::lower_bound passes element and value, so no MessageEntry has to be built just to search
  // for a number. Asking for 10 skips the entries below 10 and stops at the first one above it, as
  // 10 itself is retired; asking for -1 stops at once on entry 0; a number above the last gives
  // the end position.
  auto it = std::lower_bound(std::begin(CATALOGUE), std::end(CATALOGUE), number,
                             [](const MessageEntry& e, int n) { return e.number() < n; });
  // The end test has to come first: for a number above the last entry the search returns the end
  // position, which must not be dereferenced, and && skips the second test in that case. The
  // second test turns 'first entry not below' into 'exact match'; without it, a request for 25
  // would return the text of the next higher message. Because CATALOGUE is a built-in array, its
  // iterator is already a const MessageEntry pointer and can be returned as it is. A container
  // with a class type as iterator would need the address of the element here.
  if (it != std::end(CATALOGUE) && it->number() == number) return it;
  // One result stands for several cases: a number outside the range, a retired number and a gap
  // that is listed nowhere. A caller that needs to tell the retired ones from the rest has to ask
  // is_retired_message.
  return nullptr;
}

// Separates numbers withdrawn on purpose from numbers that are merely unknown, which find_message
// cannot do, as it returns nullptr for both. For 333 this returns true; for -1 it returns false,
// although neither has an entry. The answer comes from RETIRED alone and does not consult the
// catalogue, so false does not mean that a text exists. The number of Msg::UnexpectedError counts
// as retired too.
bool is_retired_message(int number) {
  // A linear search is used because nothing checks the order of RETIRED, unlike that of CATALOGUE:
  // the value of UnexpectedError comes from the enumeration and may change its rank among the
  // literals. A binary search here would need its own sorted check first. With eleven values the
  // scan is short, and a number may be added at any position in the list. A duplicate in it would
  // not alter the result.
  return std::find(std::begin(RETIRED), std::end(RETIRED), number) != std::end(RETIRED);
}

}  // namespace tv
