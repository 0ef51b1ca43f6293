/*
 * Sends each compiler state to the code that acts on it and decides how the token after it is
 * scanned. A table built at compile time maps state numbers to families; run_action reads the
 * entry and passes the call and the state on to one family function. scan_setup goes by the state
 * the call is already in, before the next token is read, while run_action is given the state as an
 * argument. Nothing here keeps data between calls: the table is constant, and all that changes
 * belongs to the caller.
 */
#include "compiler/actions.h"

#include <array>

#include "model/model_tables.h"

namespace tv::cmp {
namespace {

// None has to stay first: family_table starts from a zero-filled array, and zero must mean a state
// without an action.
enum class Family : std::uint8_t { None, Expression, Block, Statement, Sets, Data, CalcIo };

// The array has one entry more than STATE_COUNT so that the number of a state can index it
// directly, up to and including STATE_COUNT. A state left out of the lists keeps None and does
// nothing when entered; one named in two lists would keep the later family, because set
// overwrites.
constexpr std::array<Family, STATE_COUNT + 1> family_table() {
  std::array<Family, STATE_COUNT + 1> f{};
  auto set = [&f](std::initializer_list<State> states, Family fam) {
    for (State s : states) f[static_cast<std::size_t>(state_number(s))] = fam;
  };
  set({S::UnaryOperator, S::Operand, S::BinaryOperator, S::Objective, S::Relation,
       S::FunctionOpen, S::SubscriptOpen, S::ArgumentComma, S::CloseParenthesis, S::RowNameOpen,
       S::RowName, S::RowNameClose, S::SizeFunction, S::ConditionIndex, S::SetFirstArgument,
       S::WarnFunction, S::IndexFunction, S::IndexFirstArgument, S::IndexArgumentComma,
       S::IndexMemberName, S::IndexMemberText, S::SpDistTable, S::EmptyArgumentComma,
       S::EmptyArgumentClose},
      Family::Expression);
  set({S::SetFunction, S::LoopSet, S::IndexListOpen, S::IndexName, S::IndexComma,
       S::IndexListClose, S::LoopBody, S::ForLoop, S::LoopCondition, S::Else, S::While, S::Break,
       S::Ifc},
      Family::Block);
  set({S::StatementEnd, S::EndOfModel, S::Title, S::TitleText, S::CalcSection, S::EndCalc,
       S::RunStatement, S::RunSubmodel, S::RunStatementClose, S::Submodel, S::EndSubmodel,
       S::SubmodelName, S::StatementFunction, S::FileStatement, S::RunSubmodelComma,
       S::ModelTextStart, S::ModelHeader, S::ModelName, S::ModelHeaderEnd, S::Rank, S::RankName,
       S::RankComma, S::RankClose, S::GenScene, S::Procedure, S::EndProcedure, S::ProcedureName,
       S::Posd, S::PosdName, S::PosdClose, S::PosdEnd, S::RankDescending},
      Family::Statement);
  set({S::SetsSection, S::SetName, S::ParentListOpen, S::ParentName, S::ParentComma,
       S::ParentListClose, S::AttributeList, S::AttributeName, S::AttributeComma,
       S::SetDeclarationEnd, S::MemberListOpen, S::MemberName, S::MemberComma, S::DerivedListOpen,
       S::DerivedMember, S::DerivedComma, S::MemberListClose, S::MemberListEnd, S::EndSets,
       S::SetCondition, S::MemberSource, S::MemberRange, S::MemberRangeEnd, S::MemberPointer,
       S::MemberPointerNumber, S::MemberPointerClose},
      Family::Sets);
  set({S::DataSection, S::DataTarget, S::EndData, S::DataEquals, S::DataNumber, S::DataQuestion,
       S::DataComma, S::DataStatementEnd, S::DataSign, S::OutputFunction, S::OutputArgument,
       S::OutputArgumentComma, S::OutputFunctionClose, S::OutputStatementEnd, S::OutputEquals,
       S::OutputObject, S::OutputComma, S::OutputModifier, S::DataSource, S::SourceArgument,
       S::SourceComma, S::SourceClose, S::TargetComma, S::OutputModifierClose, S::OutputSpecial,
       S::DataName, S::OutputText, S::QrandSource, S::QrandClose, S::QrandSeedNumber,
       S::QrandSeedName, S::DataRangeStatementEnd, S::DataRange, S::DataRangeEnd,
       S::TableFunction, S::TableName, S::TableComma, S::TableColumns},
      Family::Data);
  set({S::CalcIoInput, S::CalcIoOutput}, Family::CalcIo);
  return f;
}

// Being constexpr, the table is filled by the compiler, so a listed state numbered beyond the
// array would stop the build.
constexpr std::array<Family, STATE_COUNT + 1> FAMILY = family_table();

// States whose names may begin with a digit: set members.
constexpr bool member_name_state(State s) {
  switch (s) {
    case S::MemberListOpen: case S::MemberName: case S::MemberComma: case S::DerivedListOpen:
    case S::DerivedMember: case S::DerivedComma: case S::MemberRange: case S::MemberRangeEnd:
    case S::DataRange:
      return true;
    default:
      return false;
  }
}

// The data-value states, where a set target's values are member names.
constexpr bool data_value_state(State s) {
  switch (s) {
    case S::DataEquals: case S::DataNumber: case S::DataQuestion: case S::DataComma:
    case S::DataSign: case S::DataName:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The record is cleared first, so no option set for an earlier token carries over to this one.
void scan_setup(const Call& c, ScanSetup& s) {
  s = ScanSetup{};
  s.options.blank_after = tok::END;
  s.options.whole_words = true;
  if (member_name_state(c.state)) s.member_names = true;
  // The state is tested first, so next_value_is_member is asked only while data values are read.
  // Here no_numbers goes with member_names; in the states of member_name_state only member_names
  // is set.
  if (data_value_state(c.state) && next_value_is_member(c)) {
    s.options.no_numbers = true;
    s.member_names = true;
  }
}

// These states come from the Statement, Sets and Data families but do not cover any of them, so
// FAMILY cannot replace the list. A new state answers false until it is added here.
bool opens_without_code(State state) {
  switch (state) {
    case S::DataSection: case S::DataTarget: case S::EndData: case S::Title:
    case S::DataStatementEnd: case S::SetsSection: case S::SetName: case S::SetDeclarationEnd:
    case S::EndSets: case S::OutputFunction: case S::OutputStatementEnd:
    case S::DataRangeStatementEnd: case S::CalcSection: case S::EndCalc: case S::RunStatement:
    case S::Submodel: case S::EndSubmodel: case S::Procedure: case S::EndProcedure: case S::Posd:
      return true;
    default:
      return false;
  }
}

// The table is indexed without a range check, so the state number must lie between 0 and
// STATE_COUNT.
void run_action(Call& c, State state) {
  switch (FAMILY[static_cast<std::size_t>(state_number(state))]) {
    case Family::Expression: expression_action(c, state); return;
    case Family::Block: block_action(c, state); return;
    case Family::Statement: statement_action(c, state); return;
    case Family::Sets: sets_action(c, state); return;
    case Family::Data: data_action(c, state); return;
    case Family::CalcIo: expression_action(c, state); return;
    case Family::None: return;
  }
}

}  // namespace tv::cmp
