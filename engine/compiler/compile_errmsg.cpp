// The message of each run-time status of a calculation section.
#include <array>

#include "compiler/compile.h"
#include "kernel/host.h"
#include "kernel/messages.h"

namespace tv {
namespace {

using M = Msg;

// The message of a status that no entry names.
constexpr Msg UNEXPECTED_STATUS_MESSAGE = Msg::InternalSolverError;

// Message of executor status k (1..123), entry k - 1.
constexpr std::array<Msg, 123> STATUS_MESSAGE = {
    M::WarnMisused, M::AttributeSubscriptOutOfRange,  // 1-2
    M::SosLabelExpected, M::StringArithmeticUnsupported,  // 3-4
    M::UndefinedArithmetic, M::InternalSolverError,  // 5-6
    M::ProcedureRecursionLimit, M::DomainFunctionMisused,  // 7-8
    M::SetUnallocated, M::UserInterrupt,  // 9-10
    M::BoundTooLarge, M::ConflictingBounds,  // 11-12
    M::ForNestingTooDeep, M::InternalSolverError,  // 13-14
    M::MultipleObjectives, M::InIndexMisused,  // 15-16
    M::RangeAnalysisOnIntegerModel, M::CalcExpressionInvalid,  // 17-18
    M::SystemMemoryShort, M::DualsDisabled,  // 19-20
    M::TextHandlesExhausted, M::GeneratorOutOfMemory,  // 21-22
    M::NumericArgumentExpected, M::RangeValuesDisabled,  // 23-24
    M::ReferenceArgumentExpected, M::FormatMisused,  // 25-26
    M::TextArgumentExpected, M::SetSubscriptOutOfRange,  // 27-28
    M::SetArgumentInvalid, M::StopStatement,  // 29-30
    M::ReleaseArgumentInvalid, M::SolverTimeLimit,  // 31-32
    M::SolverIterationLimit, M::ApisetArgumentInvalid,  // 33-34
    M::SetLabelTooLong, M::SetLabelReused,  // 35-36
    M::OleArgumentsInvalid, M::OutputLengthsDiffer,  // 37-38
    M::DefaultWorkbookClosed, M::OutputNamesNeedValues,  // 39-40
    M::ExcelLinkFailed, M::FileOpenFailed,  // 41-42
    M::RangeNameNotFound, M::RangeColumnCountWrong,  // 43-44
    M::ReadError, M::NameInvalid,  // 45-46
    M::DerivedRangeLengthsDiffer, M::PrimitiveMemberInvalid,  // 47-48
    M::SpreadsheetRangeDiscontinuous, M::ObjectValueCountWrong,  // 49-50
    M::SetOutOfMemory, M::SetRedefined,  // 51-52
    M::DerivedIndexCountWrong, M::DerivedMemberNotInParent,  // 53-54
    M::ModelObjectUnknown, M::WorkbookCannotInitialize,  // 55-56
    M::RangeOnSubstitutedRow, M::UnexpectedError,  // 57-58
    M::RangeCountWrong, M::MixedRangeTypes,  // 59-60
    M::OutputLengthsVary, M::VariableNameUnknown,  // 61-62
    M::OdbcServerError, M::OdbcArgumentsInvalid,  // 63-64
    M::NullSetAttributeInitialized, M::ParentSetsDiffer,  // 65-66
    M::TextFileCannotOpen, M::TextFileReadError,  // 67-68
    M::TextFileInvalidInput, M::DataValueCountWrong,  // 69-70
    M::DataArgumentCountWrong, M::TextFileTooManyValues,  // 71-72
    M::DivertNestingTooDeep, M::DivertCannotOpen,  // 73-74
    M::CannotOpenFile, M::PointerArgumentsInvalid,  // 75-76
    M::PointerIndexInvalid, M::PointerMixesTypes,  // 77-78
    M::SoluMisused, M::StageDeclarationMisused,  // 79-80
    M::StageInvalid, M::StochasticPropertyRepeated,  // 81-82
    M::DistributionDeclarationInvalid, M::NameTooLong,  // 83-84
    M::DistributionNameInUse, M::DistributionParameterInvalid,  // 85-86
    M::SpTableOutcomeMisused, M::OutcomeTableUndefined,  // 87-88
    M::OutcomeCountWrong, M::SpTableRandomMisused,  // 89-90
    M::RandomVariableCountWrong, M::RandomVariableUndeclared,  // 91-92
    M::RandomVariableReassigned, M::SpTableInstanceMisused,  // 93-94
    M::SpSampleSizeMisused, M::CorrelationInvalid,  // 95-96
    M::ScenarioIndexInvalid, M::ScenarioIndexOutOfRange,  // 97-98
    M::ScenarioLoadFailed, M::ValueStackOverflow,  // 99-100
    M::CalcFunctionMisused, M::CorrelationTypesMixed,  // 101-102
    M::SpDistTableMisused, M::RangeTooSmall,  // 103-104
    M::TableTooSmall, M::OutputNamesNeedValues,  // 105-106
    M::TooManyFilesOpen, M::ChartFailed,  // 107-108
    M::ChartTypeInvalid, M::ChartArgumentInvalid,  // 109-110
    M::SpChanceMisused, M::ChanceSetNameInUse,  // 111-112
    M::ChanceSetUndefined, M::SubmodelExpected,  // 113-114
    M::SubmodelNameMisused, M::MemberRepeated,  // 115-116
    M::InsertMemberInvalid, M::InsertIntoPrimitive,  // 117-118
    M::BlockrowMisused, M::IntegralMisused,  // 119-120
    M::ApiError, M::ArrayLengthExceeded,  // 121-122
    M::ScenarioSolutionsMissing,  // 123
};
static_assert(message_number(STATUS_MESSAGE[0]) == 65 && message_number(STATUS_MESSAGE[57]) == 142 &&
              message_number(STATUS_MESSAGE[121]) == 94 &&
              message_number(STATUS_MESSAGE[122]) == 319);

}  // namespace

Msg run_status_message(std::int32_t code) {
  return code >= 1 && code <= 123 ? STATUS_MESSAGE[static_cast<std::size_t>(code - 1)] : UNEXPECTED_STATUS_MESSAGE;
}

void COMPILE_ERRMSG(std::int32_t* ws, TVKTYPE& env, std::int32_t code) {
  const Msg message = run_status_message(code);
  env.compiler.cells.calc_running = 1;
  ERRMSH(ws, env, message);
  env.compiler.cells.calc_running = 0;
}

// False in the engine library; the callable build, which installs a host
// adapter when it is loaded, answers true.
bool IS_CALLABLE_BUILD() { return host_adapter() != nullptr; }

}  // namespace tv
