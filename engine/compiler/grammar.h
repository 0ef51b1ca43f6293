// The grammar of the modelling language as data: the compiler states, and
// for each state the tokens it accepts, in the order the tokenizer tries them,
// and the state each token leads to; the tokens that only calculation,
// procedure and data contexts accept; the token classes; the operator
// priorities.
#pragma once

#include <array>
#include <cstdint>

namespace tv {

// The compiler states, named by what the token that enters a state begins,
// continues or ends. The numbers are fixed: the trace shows them and the
// compile driver hands the state back to the compiler at its next call.
enum class State : std::int16_t {
  ByAction = 0,  // as a next state: the action of the state entered sets the next state itself
  StatementEnd = 1,
  UnaryOperator = 2,
  Operand = 3,
  BinaryOperator = 4,
  Objective = 5,
  Relation = 6,
  FunctionOpen = 7,
  SetFunction = 8,
  LoopSet = 9,
  IndexListOpen = 10,
  IndexName = 11,
  IndexComma = 12,
  IndexListClose = 13,
  LoopBody = 14,
  EndOfModel = 15,
  SubscriptOpen = 16,
  ArgumentComma = 17,
  CloseParenthesis = 18,
  ForLoop = 19,
  LoopCondition = 20,
  RowNameOpen = 21,
  RowName = 22,
  RowNameClose = 23,
  SizeFunction = 24,
  DataSection = 25,
  DataTarget = 26,
  EndData = 27,
  DataEquals = 28,
  Unused29 = 29,
  DataNumber = 30,
  DataQuestion = 31,
  DataComma = 32,
  Title = 33,
  DataStatementEnd = 34,
  SetsSection = 35,
  SetName = 36,
  ParentListOpen = 37,
  ParentName = 38,
  ParentComma = 39,
  ParentListClose = 40,
  AttributeList = 41,
  AttributeName = 42,
  AttributeComma = 43,
  SetDeclarationEnd = 44,
  MemberListOpen = 45,
  MemberName = 46,
  MemberComma = 47,
  Unused48 = 48,
  DerivedListOpen = 49,
  DerivedMember = 50,
  DerivedComma = 51,
  MemberListClose = 52,
  Unused53 = 53,
  MemberListEnd = 54,
  EndSets = 55,
  SetCondition = 56,
  ConditionIndex = 57,
  DataSign = 58,
  SetFirstArgument = 59,
  TitleText = 60,
  WarnFunction = 61,
  MemberSource = 62,
  OutputFunction = 63,
  OutputArgument = 64,
  OutputArgumentComma = 65,
  OutputFunctionClose = 66,
  OutputStatementEnd = 67,
  OutputEquals = 68,
  OutputObject = 69,
  OutputComma = 70,
  OutputModifier = 71,
  DataSource = 72,
  SourceArgument = 73,
  SourceComma = 74,
  SourceClose = 75,
  TargetComma = 76,
  Unused77 = 77,
  OutputModifierClose = 78,
  OutputSpecial = 79,
  IndexFunction = 80,
  IndexFirstArgument = 81,
  IndexArgumentComma = 82,
  IndexMemberName = 83,
  Unused84 = 84,
  DataName = 85,
  OutputText = 86,
  MemberRange = 87,
  MemberRangeEnd = 88,
  QrandSource = 89,
  QrandClose = 90,
  QrandSeedNumber = 91,
  QrandSeedName = 92,
  Unused93 = 93,
  Unused94 = 94,
  DataRangeStatementEnd = 95,
  DataRange = 96,
  DataRangeEnd = 97,
  Unused98 = 98,
  CalcSection = 99,
  EndCalc = 100,
  TableFunction = 101,
  TableName = 102,
  TableComma = 103,
  TableColumns = 104,
  RunStatement = 105,
  Else = 106,
  Unused107 = 107,
  RunSubmodel = 108,
  RunStatementClose = 109,
  Submodel = 110,
  EndSubmodel = 111,
  SubmodelName = 112,
  While = 113,
  Unused114 = 114,
  Unused115 = 115,
  StatementFunction = 116,
  FileStatement = 117,
  IndexMemberText = 118,
  Unused119 = 119,
  Unused120 = 120,
  Unused121 = 121,
  Break = 122,
  RunSubmodelComma = 123,
  Unused124 = 124,
  Ifc = 125,
  ModelTextStart = 126,
  ModelHeader = 127,
  ModelName = 128,
  ModelHeaderEnd = 129,
  Rank = 130,
  RankName = 131,
  RankComma = 132,
  RankClose = 133,
  CalcIoInput = 134,
  CalcIoOutput = 135,
  MemberPointer = 136,
  MemberPointerNumber = 137,
  MemberPointerClose = 138,
  GenScene = 139,
  SpDistTable = 140,
  EmptyArgumentComma = 141,
  EmptyArgumentClose = 142,
  Procedure = 143,
  EndProcedure = 144,
  ProcedureName = 145,
  Posd = 146,
  PosdName = 147,
  PosdClose = 148,
  PosdEnd = 149,
  RankDescending = 150,
};

inline constexpr int STATE_COUNT = 150;

constexpr std::int32_t state_number(State s) { return static_cast<std::int32_t>(s); }
constexpr State state_of(std::int32_t n) { return static_cast<State>(n); }

namespace grammar {

struct Item {
  State state;         // at(): the state whose list follows; like(): the state whose list it takes
  const char* tokens;  // go(), mend(): token numbers and ranges a-b, separated by ','
  State next;          // the state the tokens lead to
  bool mended;         // mend(): tokens the base table leaves out
  bool copy;           // like()
};
constexpr Item at(State s) { return {s, nullptr, State::ByAction, false, false}; }
constexpr Item go(const char* tokens, State next) {
  return {State::ByAction, tokens, next, false, false};
}
// Tokens that the base table leaves out of a state although the states like
// it list them; they stand at the end of the state's list, so no base token
// changes its place in the list.
constexpr Item mend(const char* tokens, State next) {
  return {State::ByAction, tokens, next, true, false};
}
// The whole list of an earlier state, mends included.
constexpr Item like(State s) { return {s, nullptr, State::ByAction, false, true}; }

using S = State;

// Every state in order: at(state), then its groups in the order the
// tokenizer tries them, or like(state) for a list the same as an earlier
// one. Each state opens with the grammar it reads. A state
// without groups holds the single token 0, which matches nothing: its action
// always leaves it.
inline constexpr Item GRAMMAR[] = {
    // statement-end -> ; then the next statement, section keyword or END
    // Mended: @PSMSTINV( (178) opens its argument list as every other function here;
    // the base table sends it to the set-function state, where it fails.
    at(S::StatementEnd), go("1", S::Operand), go("18,19", S::Objective), go("20", S::EndOfModel),
        go("274,275,282,283", S::DataSection), go("278,279", S::SetsSection),
        go("290,291", S::CalcSection), go("292", S::EndCalc), go("300", S::Submodel),
        go("301", S::EndSubmodel), go("315", S::Procedure), go("316", S::EndProcedure),
        go("285", S::Title), go("2,287", S::Operand), go("21", S::StatementEnd),
        go("5,6,4", S::UnaryOperator), go("94", S::Ifc), go("299", S::Else),
        go("294", S::RunStatement), go("312,319-334", S::StatementFunction),
        go("295,296,307,308", S::RunStatement), go("309", S::FileStatement), go("310", S::GenScene),
        go("311,297", S::RunStatement), go("298", S::FileStatement), go("302", S::While),
        go("210", S::FunctionOpen), go("38", S::ForLoop), go("39", S::SetFunction),
        go("30", S::CloseParenthesis),
        go("44,45,75,46-66,203-206,67,68,76-78,102-130,335,69-72", S::FunctionOpen),
        go("73", S::SetFirstArgument), go("74", S::FunctionOpen), go("272", S::IndexFunction),
        go("213-222,318,223,224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260,100,89", S::FunctionOpen), go("43", S::SetFunction),
        go("97", S::FunctionOpen), go("265", S::WarnFunction), go("37", S::SizeFunction),
        go("40-42", S::SetFunction), go("95,101", S::StatementFunction),
        go("96,98", S::FunctionOpen), go("317", S::SetFirstArgument),
        go("99,209", S::StatementFunction), go("21", S::StatementEnd), go("35", S::RowNameOpen),
        go("314", S::FunctionOpen), go("303", S::Break), go("268-270,286", S::CalcIoOutput),
        go("313,131-202", S::FunctionOpen), go("336", S::Posd),
    // unary -> ( + | - | #NOT# ) operand
    at(S::UnaryOperator), go("1,2", S::Operand), go("39", S::SetFunction),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-82,84,86,87,207,261-264,208,91,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("5,6,4", S::UnaryOperator), go("34", S::ConditionIndex), go("131-202", S::FunctionOpen),
    // operand -> number | name | 'text', then an operator, relation, ( , ) : ; or |
    at(S::Operand), go("5-7", S::BinaryOperator), go("21", S::StatementEnd),
        go("30", S::CloseParenthesis), go("44", S::SubscriptOpen),
        go("22-24,26,25,27-29", S::Relation), go("8-17", S::BinaryOperator),
        go("31", S::ArgumentComma), go("32", S::LoopBody),
    // binary -> operand ( + - * / ^ #EQ# #NE# #LE# #GE# #LT# #GT# #AND# #OR# ) operand
    at(S::BinaryOperator), go("1,2,287", S::Operand), go("39", S::SetFunction),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,211,212,88,90-93", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("85", S::FunctionOpen), go("5,6,4", S::UnaryOperator), go("34", S::ConditionIndex),
        go("131-202", S::FunctionOpen),
    // objective -> ( MAX= | MIN= ) expression ;
    // Mended in place: the base table lists @PCACYCDF( (180) twice and @PSMSTCDF( (202) not
    // at all; the second 180 stands for 202.
    at(S::Objective), go("1,2", S::Operand), go("39", S::SetFunction),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335", S::FunctionOpen), go("272", S::IndexFunction),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("4-6", S::UnaryOperator),
        go("131-180,181-202", S::FunctionOpen),
    // row -> expression ( <= < = >= > <C= =C= >C= ) ( expression | @RANK( | data-link input );
    // Mended: calc-output -> ( @TEXT( | @OLE( ) .. = ( @WRITE( | @WRITEFOR( ) .., a write
    // list to the file or the ranges (89, 43 added; the actions refuse them after @ODBC(,
    // @POINTER( and any other relation).
    at(S::Relation), go("1,2", S::Operand), go("44", S::FunctionOpen), go("39", S::SetFunction),
        go("45,75,46-66,203-206,67-72", S::FunctionOpen), go("272", S::IndexFunction),
        go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,88,90-93,211,212", S::FunctionOpen),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("268-270,286", S::CalcIoInput),
        go("305,306", S::Rank), go("4-6", S::UnaryOperator), go("131-202", S::FunctionOpen),
        mend("89", S::FunctionOpen), mend("43", S::SetFunction),
    // call -> ( ( | @F( ) [ argument { , argument } ] )
    // Mended: @PSMSTCDF( as in the neighbouring expression states (202 added).
    at(S::FunctionOpen), go("1,2", S::Operand), go("44", S::FunctionOpen),
        go("30", S::CloseParenthesis), go("45,75,46-66,203-206,67-72", S::FunctionOpen),
        go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,88,90-93,213,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("4-6", S::UnaryOperator), go("39", S::SetFunction), go("34", S::ConditionIndex),
        go("287", S::Operand), go("85,131-201", S::FunctionOpen), mend("202", S::FunctionOpen),
    // set-function -> ( @SUM( | @MAX( | @MIN( | @PROD( | @WRITEFOR( ) loop-head
    at(S::SetFunction), go("2", S::LoopSet),
    // loop-head -> set [ ( indices ) ] [ | condition ] : body )
    at(S::LoopSet), go("44", S::IndexListOpen), go("32", S::LoopBody), go("33", S::LoopCondition),
    // indices -> ( name { , name } )
    at(S::IndexListOpen), go("2", S::IndexName),
    // indices -> ( .. name, then , or )
    at(S::IndexName), go("31", S::IndexComma), go("30", S::IndexListClose),
    // indices -> ( .. , name
    at(S::IndexComma), go("2", S::IndexName),
    // loop-head -> set ( indices ), then | condition or : body
    at(S::IndexListClose), go("32", S::LoopBody), go("33", S::LoopCondition),
    // loop-head -> .. : ( expression | statements ) )
    at(S::LoopBody), go("18,19", S::Objective), go("1,2,287", S::Operand), go("38", S::ForLoop),
        go("39", S::SetFunction), go("305,306", S::Rank), go("302", S::While),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,88,90-93", S::FunctionOpen),
        go("272", S::IndexFunction), go("213-218,318,219-224", S::FunctionOpen),
        go("258", S::SpDistTable), go("225-257,259,260,211,212,100,89", S::FunctionOpen),
        go("268-270,286", S::CalcIoOutput), go("97", S::FunctionOpen), go("94", S::Ifc),
        go("265", S::WarnFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("95,101", S::StatementFunction), go("4-6", S::UnaryOperator), go("35", S::RowNameOpen),
        go("34", S::ConditionIndex), go("85", S::FunctionOpen), go("43", S::SetFunction),
        go("294", S::RunStatement), go("312,319-334", S::StatementFunction),
        go("295", S::RunStatement), go("305,306", S::Rank), go("98", S::FunctionOpen),
        go("296,307,308", S::RunStatement), go("309", S::FileStatement), go("310", S::GenScene),
        go("311,297", S::RunStatement), go("298", S::FileStatement), go("96", S::FunctionOpen),
        go("317", S::SetFirstArgument), go("99,209", S::StatementFunction),
        go("210,314", S::FunctionOpen), go("303", S::Break), go("313,131-202", S::FunctionOpen),
    // model-text -> .. END
    at(S::EndOfModel),
    // subscript -> name ( expression { , expression } )
    at(S::SubscriptOpen), go("1,2", S::Operand),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-82,86,87,207,261-264,208,90,91,83,84,88,92,93,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40-42,39", S::SetFunction),
        go("34", S::ConditionIndex), go("131-202", S::FunctionOpen),
    // arguments -> .. , ( argument | index )
    at(S::ArgumentComma), go("1,2,287", S::Operand),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-83,86,84,86,87,207,261-264,208,88,90-93,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40,41,39,42", S::SetFunction),
        go("4-6", S::UnaryOperator), go("34", S::ConditionIndex), go("85", S::FunctionOpen),
        go("43", S::SetFunction), go("31", S::EmptyArgumentComma), go("30", S::EmptyArgumentClose),
        go("131-202", S::FunctionOpen),
    // close -> ) of a parenthesis, subscript, argument list or loop
    at(S::CloseParenthesis), go("5-17", S::BinaryOperator), go("22-24,26,25,27-29", S::Relation),
        go("21", S::StatementEnd), go("31", S::ArgumentComma), go("30", S::CloseParenthesis),
        go("32", S::LoopBody), go("299", S::Else),
    // for-statement -> @FOR( loop-head
    at(S::ForLoop), go("2", S::LoopSet),
    // loop-head -> set [ ( indices ) ] | condition : body
    at(S::LoopCondition), go("1,2", S::Operand),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,88,90-93,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40,41,39,42", S::SetFunction),
        go("4-6", S::UnaryOperator), go("34", S::ConditionIndex), go("287", S::Operand),
        go("131-202", S::FunctionOpen),
    // row -> [ name ] row
    at(S::RowNameOpen), go("2", S::RowName),
    // row -> [ name ] row
    at(S::RowName), go("36", S::RowNameClose),
    // row -> [ name ] ( expression relation expression | declaration ) ;
    at(S::RowNameClose), go("18,19", S::Objective), go("1,2", S::Operand),
        go("5,6,4", S::UnaryOperator), go("39", S::SetFunction),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335", S::FunctionOpen), go("272", S::IndexFunction),
        go("213-216", S::FunctionOpen), go("265", S::WarnFunction),
        go("217,218,318,219-224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260", S::FunctionOpen), go("37", S::SizeFunction),
        go("40-42", S::SetFunction), go("21", S::StatementEnd), go("313,131-202", S::FunctionOpen),
    // size -> @SIZE( set )
    at(S::SizeFunction), go("30", S::CloseParenthesis),
    // data-section -> ( DATA: | INIT: | DATA name : | INIT name : ) { data-statement } ( ENDDATA | ENDINIT )
    at(S::DataSection), go("276,284", S::EndData), go("2", S::DataTarget),
        go("267-270,286", S::OutputFunction),
    // data-statement -> name { [,] name } = values ;
    at(S::DataTarget), go("25", S::DataEquals), go("31", S::TargetComma), go("2", S::DataTarget),
    // data-section -> .. ( ENDDATA | ENDINIT ), then the next statement
    at(S::EndData), go("18,19", S::Objective), go("20", S::EndOfModel),
        go("274,275,282,283", S::DataSection), go("290,291", S::CalcSection),
        go("300", S::Submodel), go("315", S::Procedure), go("1,2", S::Operand),
        go("4-6", S::UnaryOperator), go("38", S::ForLoop), go("39", S::SetFunction),
        go("30", S::CloseParenthesis), go("44,45,75,46-66,203-206,67-72", S::FunctionOpen),
        go("73", S::SetFirstArgument), go("76-78,102-130,335,74", S::FunctionOpen),
        go("272", S::IndexFunction), go("213-218,318,219-224", S::FunctionOpen),
        go("258", S::SpDistTable), go("225-257,259,260", S::FunctionOpen),
        go("265", S::WarnFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("21", S::StatementEnd), go("35", S::RowNameOpen), go("313,131-202", S::FunctionOpen),
        go("336", S::Posd),
    // data-statement -> targets = ( values | data-source | @QRAND( .. ) ) ;
    at(S::DataEquals), go("5,6", S::DataSign), go("1", S::DataNumber), go("2", S::DataName),
        go("266-270,286", S::DataSource), go("273", S::QrandSource), go("277", S::DataQuestion),
        go("31", S::DataComma), go("21", S::DataStatementEnd),
    // no transition or action leads here
    at(S::Unused29),
    // values -> .. number
    at(S::DataNumber), go("31", S::DataComma), go("5,6", S::DataSign), go("8", S::Title),
        go("1", S::DataNumber), go("2", S::DataName), go("21", S::DataStatementEnd),
        go("277", S::DataQuestion),
    // values -> .. ?
    at(S::DataQuestion), go("31", S::DataComma), go("277", S::DataQuestion), go("1", S::DataNumber),
        go("21", S::DataStatementEnd), go("2", S::DataName),
    // values -> .. ,
    at(S::DataComma), go("5,6", S::DataSign), go("1", S::DataNumber), go("2", S::DataName),
        go("277", S::DataQuestion), go("31", S::DataComma), go("21", S::DataStatementEnd),
    // title -> TITLE text ;
    at(S::Title), go("21", S::StatementEnd), go("3", S::TitleText),
    // data-statement -> .. ;, then the next data statement or the section's end
    at(S::DataStatementEnd), like(S::DataSection),
    // sets-section -> ( SETS: | SETS name : ) { set-declaration } ENDSETS
    at(S::SetsSection), go("280", S::EndSets), go("2", S::SetName),
    // set-declaration -> name [ ( parents ) ] [ / members / | | condition ] [ : attributes ] ;
    at(S::SetName), go("44", S::ParentListOpen), go("8", S::MemberListOpen),
        go("32", S::AttributeList), go("21", S::SetDeclarationEnd),
    // parents -> ( set { , set } )
    at(S::ParentListOpen), go("2", S::ParentName),
    // parents -> ( .. set, then , or )
    at(S::ParentName), go("31", S::ParentComma), go("30", S::ParentListClose),
    // parents -> ( .. , set
    at(S::ParentComma), go("2", S::ParentName),
    // set-declaration -> name ( parents ), then / members /, | condition, : attributes or ;
    at(S::ParentListClose), go("32", S::AttributeList), go("21", S::SetDeclarationEnd),
        go("280", S::EndSets), go("8", S::DerivedListOpen), go("33", S::SetCondition),
    // attributes -> : name { , name }
    at(S::AttributeList), go("2", S::AttributeName), go("21", S::SetDeclarationEnd),
    // attributes -> : .. name, then , or ;
    at(S::AttributeName), go("31", S::AttributeComma), go("21", S::SetDeclarationEnd),
    // attributes -> : .. , name
    at(S::AttributeComma), go("2", S::AttributeName),
    // set-declaration -> .. ;, then the next declaration or ENDSETS
    at(S::SetDeclarationEnd), go("280", S::EndSets), go("2", S::SetName),
    // members -> / ( name { [,] name } [ name .. name ] | @POINTER( n ) | @OLE( .. ) | @ODBC( .. ) ) /
    at(S::MemberListOpen), go("2", S::MemberName), go("269,268", S::MemberSource),
        go("286", S::MemberPointer), go("8", S::MemberListClose),
    // members -> / .. name, then [,] name, .. name or /
    at(S::MemberName), go("31", S::MemberComma), go("8", S::MemberListClose),
        go("2", S::MemberName), go("288", S::MemberRange),
    // members -> / .. , name
    at(S::MemberComma), go("2", S::MemberName),
    // no transition or action leads here
    at(S::Unused48),
    // derived-members -> / ( tuple { [,] tuple } | @POINTER( n ) | @OLE( .. ) | @ODBC( .. ) ) /
    at(S::DerivedListOpen), go("2", S::DerivedMember), go("269,268", S::MemberSource),
        go("286", S::MemberPointer), go("8", S::MemberListClose),
    // tuple -> name { [,] name } (one member of each primitive parent)
    at(S::DerivedMember), go("31", S::DerivedComma), go("8", S::MemberListClose),
        go("2", S::DerivedMember),
    // derived-members -> / .. , name
    at(S::DerivedComma), go("2", S::DerivedMember),
    // set-declaration -> .. / members /, then : attributes or ;
    at(S::MemberListClose), go("32", S::AttributeList), go("21", S::SetDeclarationEnd),
    // no transition or action leads here
    at(S::Unused53),
    // members -> .. / (no transition leads here)
    at(S::MemberListEnd), go("8", S::MemberListClose),
    // sets-section -> .. ENDSETS, then the next statement
    // After ENDSETS @SQRT( opens its argument list as in every other state (the base table sends
    // it to the statement end, so the function would end the statement it begins).
    at(S::EndSets), go("18,19", S::Objective), go("20", S::EndOfModel),
        go("274,275,282,283", S::DataSection), go("290,291", S::CalcSection),
        go("278,279", S::SetsSection), go("300", S::Submodel), go("315", S::Procedure),
        go("1,2", S::Operand), go("4-6", S::UnaryOperator), go("38", S::ForLoop),
        go("39", S::SetFunction), go("30", S::CloseParenthesis), go("44,45", S::FunctionOpen),
        go("75", S::FunctionOpen), go("46-66,203-206,67-72", S::FunctionOpen),
        go("272", S::IndexFunction), go("73", S::SetFirstArgument),
        go("76-78,102-130,335,74,213-218,318,219-224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260", S::FunctionOpen), go("265", S::WarnFunction),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("21", S::StatementEnd),
        go("35", S::RowNameOpen), go("313,131-202", S::FunctionOpen), go("336", S::Posd),
    // set-declaration -> name ( parents ) | condition [ : attributes ] ;
    // Mended: a quoted text opens the condition as it opens a loop's condition (287 added).
    at(S::SetCondition), go("1,2", S::Operand), go("4-6", S::UnaryOperator),
        go("39-42", S::SetFunction), go("44,45,75,46-66,203-206,67-72", S::FunctionOpen),
        go("73", S::SetFirstArgument), go("76-78,102-130,335,74", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("21", S::StatementEnd),
        go("34", S::ConditionIndex),
        go("131-202,80,79,81,82,84,86,87,207,261-264,208,91,211,212", S::FunctionOpen),
        mend("287", S::Operand),
    // condition-operand -> & k (the k-th primitive index of the candidate member)
    at(S::ConditionIndex), go("5-17", S::BinaryOperator), go("21", S::StatementEnd),
        go("31", S::ArgumentComma), go("30", S::CloseParenthesis), go("32", S::LoopBody),
    // values -> .. ( + | - ) number
    at(S::DataSign), go("5,6", S::DataSign), go("1", S::DataNumber),
    // in -> ( @IN( | @INSERT( ) set , expression { , expression } )
    at(S::SetFirstArgument), go("31", S::ArgumentComma),
    // title -> TITLE text ;
    at(S::TitleText), go("21", S::StatementEnd),
    // warn -> @WARN( 'text' , condition )
    at(S::WarnFunction), go("31", S::ArgumentComma),
    // members -> / ( @OLE( | @ODBC( ) arguments ) /
    at(S::MemberSource), go("30", S::SourceClose), go("3", S::SourceArgument),
    // output-statement -> ( @TEXT( | @OLE( | @ODBC( | @POINTER( | @WKX( ) arguments ) = output-list ;
    at(S::OutputFunction), go("30", S::OutputFunctionClose), go("31", S::OutputArgumentComma),
        go("3", S::OutputArgument),
    // arguments -> .. text, then , or )
    at(S::OutputArgument), go("31", S::OutputArgumentComma), go("30", S::OutputFunctionClose),
    // arguments -> .. , text
    at(S::OutputArgumentComma), go("3", S::OutputArgument),
    // output-statement -> output-function ( .. ) = output-list ;
    at(S::OutputFunctionClose), go("25", S::OutputEquals),
    // output-statement -> .. ;, then the next data statement or the section's end
    at(S::OutputStatementEnd), go("276,284", S::EndData), go("2", S::DataTarget),
        go("268-270,267,286", S::OutputFunction),
    // output-list -> item { , item } | @WRITE( .. ) | @WRITEFOR( .. ) | @TABLE( .. ) | @STATUS( ) | @ITERS( ) | @TIME( ) | @OBJBND( )
    at(S::OutputEquals), go("2", S::OutputObject), go("43", S::SetFunction),
        go("89", S::FunctionOpen), go("271", S::TableFunction), go("79,81,82", S::OutputModifier),
        go("80,87,207", S::OutputSpecial), go("261-264", S::FunctionOpen),
        go("208", S::OutputSpecial), go("287", S::OutputText),
    // output-list -> .. name
    at(S::OutputObject), go("31", S::OutputComma), go("21", S::OutputStatementEnd),
        go("2", S::OutputObject), go("30", S::OutputModifierClose),
        go("79,81,82", S::OutputModifier), go("287", S::OutputText),
    // output-list -> .. , item
    at(S::OutputComma), go("2", S::OutputObject), go("79,81,82", S::OutputModifier),
        go("287", S::OutputText),
    // item -> ( @DUAL( | @RANGEU( | @RANGED( ) name )
    at(S::OutputModifier), go("2", S::OutputObject),
    // data-source -> ( @TEXT( | @OLE( | @ODBC( | @POINTER( | @IMPORT( | @WKX( ) arguments )
    at(S::DataSource), go("30", S::SourceClose), go("31", S::SourceComma),
        go("3", S::SourceArgument),
    // arguments -> .. text, then , or )
    at(S::SourceArgument), go("31", S::SourceComma), go("30", S::SourceClose),
    // arguments -> .. , text
    at(S::SourceComma), go("3", S::SourceArgument),
    // data-source -> .. ), then ; in a data statement or / in a member list
    at(S::SourceClose), go("21", S::DataStatementEnd), go("8", S::MemberListClose),
    // targets -> name , name
    at(S::TargetComma), go("2", S::DataTarget),
    // no transition or action leads here
    at(S::Unused77),
    // item -> modifier( name ), then , item, item or ;
    at(S::OutputModifierClose), go("2", S::OutputObject), go("31", S::OutputComma),
        go("21", S::OutputStatementEnd), go("79,81,82", S::OutputModifier),
        go("287", S::OutputText),
    // output-list -> ( @STATUS( | @ITERS( | @TIME( | @OBJBND( ) ) ;
    at(S::OutputSpecial), go("276,284", S::EndData), go("2", S::DataTarget),
        go("268-270,267,286", S::OutputFunction),
    // index -> @INDEX( [ set , ] member )
    at(S::IndexFunction), go("2,287", S::IndexFirstArgument),
    // index -> @INDEX( ( set | member ), then , member or )
    at(S::IndexFirstArgument), go("31", S::IndexArgumentComma), go("30", S::CloseParenthesis),
    // index -> @INDEX( set , member )
    at(S::IndexArgumentComma), go("2", S::IndexMemberName), go("287", S::IndexMemberText),
    // index -> @INDEX( set , name ), then )
    at(S::IndexMemberName), go("31", S::IndexArgumentComma), go("30", S::CloseParenthesis),
    // no transition or action leads here; its list holds token 0 twice
    at(S::Unused84), go("0,0", S::ByAction),
    // values -> .. name (a set member, or a scalar whose value is known) [ .. name ]
    at(S::DataName), go("31", S::DataComma), go("1", S::DataNumber), go("2", S::DataName),
        go("21", S::DataStatementEnd), go("277", S::DataQuestion), go("5,6", S::DataSign),
        go("288", S::DataRange),
    // output-list -> .. 'text'
    at(S::OutputText), go("31", S::OutputComma), go("287", S::OutputText), go("2", S::OutputObject),
        go("21", S::OutputStatementEnd), go("79,81,82", S::OutputModifier),
    // members -> / .. name .. name /
    at(S::MemberRange), go("2", S::MemberRangeEnd),
    // members -> / .. name .. name, then /
    at(S::MemberRangeEnd), go("8", S::MemberListClose),
    // values -> @QRAND( [ seed ] )
    at(S::QrandSource), go("30", S::QrandClose), go("289", S::QrandSeedNumber),
        go("2", S::QrandSeedName),
    // values -> @QRAND( .. ), then ;
    at(S::QrandClose), go("21", S::DataStatementEnd),
    // seed -> number
    at(S::QrandSeedNumber), go("30", S::QrandClose),
    // seed -> name (a scalar whose value is known)
    at(S::QrandSeedName), go("30", S::QrandClose),
    // no transition or action leads here
    at(S::Unused93),
    // no transition or action leads here
    at(S::Unused94),
    // data-statement -> targets = .. name .. name ;, then the next data statement
    at(S::DataRangeStatementEnd), like(S::DataSection),
    // values -> .. name .. name
    at(S::DataRange), go("2", S::DataRangeEnd),
    // values -> .. name .. name, then ;
    at(S::DataRangeEnd), go("21", S::DataRangeStatementEnd),
    // no transition or action leads here
    at(S::Unused98),
    // calc-section -> ( CALC: | CALC name : ) { calc-statement } ENDCALC
    // Mended: the declarations, as after every other statement of the section
    // (213-260, 313, 318 added): the first statement was refused what the second is given.
    at(S::CalcSection), go("292", S::EndCalc), go("2", S::Operand), go("38", S::ForLoop),
        go("294", S::RunStatement), go("312,319-334", S::StatementFunction),
        go("295", S::RunStatement), go("302", S::While), go("94", S::Ifc),
        go("100,89,97", S::FunctionOpen), go("43", S::SetFunction), go("210", S::FunctionOpen),
        go("268-270,286", S::CalcIoOutput), go("95,101", S::StatementFunction),
        go("21", S::StatementEnd), go("35", S::RowNameOpen), go("296,307,308", S::RunStatement),
        go("309", S::FileStatement), go("310", S::GenScene), go("311,297", S::RunStatement),
        go("298", S::FileStatement), go("96", S::FunctionOpen), go("317", S::SetFirstArgument),
        go("98", S::FunctionOpen), go("99,209", S::StatementFunction),
        mend("213-222,318,223,224", S::FunctionOpen), mend("258", S::SpDistTable),
        mend("225-257,259,260,313", S::FunctionOpen),
    // calc-section -> .. ENDCALC, then the next statement
    // Mended: the three @PSMST functions, as after every other statement (154,178,202 added).
    at(S::EndCalc), go("18,19", S::Objective), go("20", S::EndOfModel),
        go("274,275,282,283", S::DataSection), go("278,279", S::SetsSection),
        go("290,291", S::CalcSection), go("300", S::Submodel), go("315", S::Procedure),
        go("1,2", S::Operand), go("4-6", S::UnaryOperator), go("38", S::ForLoop),
        go("39", S::SetFunction), go("30", S::CloseParenthesis),
        go("44,45,75,46-66,203-206,67-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335", S::FunctionOpen), go("272", S::IndexFunction),
        go("213-218,318,219-224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260", S::FunctionOpen), go("265", S::WarnFunction),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("21", S::StatementEnd),
        go("35", S::RowNameOpen), go("313,131-153,155-177,179-201", S::FunctionOpen),
        go("285", S::Title), go("336", S::Posd), mend("154,178,202", S::FunctionOpen),
    // table -> @TABLE( object { , set } [ , columns ] );
    at(S::TableFunction), go("2", S::TableName),
    // table -> @TABLE( .. name, then , or );
    at(S::TableName), go("31", S::TableComma), go("293", S::OutputStatementEnd),
    // table -> @TABLE( .. , ( set | columns )
    at(S::TableComma), go("2", S::TableName), go("1", S::TableColumns),
    // table -> @TABLE( .. , columns, then , or );
    at(S::TableColumns), go("293", S::OutputStatementEnd), go("31", S::TableComma),
    // run -> ( @SOLVE( | @GEN( | @PIC( | @DEBUG( | @GENDUAL( | @GENXDET( | @STATS( ) [ submodel { , submodel } ] ( ) ; | ); )
    at(S::RunStatement), go("2", S::RunSubmodel), go("293,30", S::RunStatementClose),
    // ifc -> @IFC( condition : statements @ELSE statements )
    at(S::Else), go("1,2", S::Operand), go("38", S::ForLoop), go("39", S::SetFunction),
        go("294", S::RunStatement), go("312,319-334", S::StatementFunction),
        go("210", S::FunctionOpen), go("305,306", S::Rank), go("302", S::While),
        go("44,45,75,46-67,203-206,68-72", S::FunctionOpen), go("73", S::SetFirstArgument),
        go("74,76-78,102-130,335,79-84,86,87,207,261-264,208,88,90-93", S::FunctionOpen),
        go("272", S::IndexFunction), go("213-218,318,219-224", S::FunctionOpen),
        go("258", S::SpDistTable), go("225-257,259,260,211,212,100,89", S::FunctionOpen),
        go("268-270,286", S::CalcIoOutput), go("97", S::FunctionOpen), go("94", S::Ifc),
        go("295", S::RunStatement), go("265", S::WarnFunction), go("37", S::SizeFunction),
        go("40-42", S::SetFunction), go("95,101", S::StatementFunction),
        go("4-6", S::UnaryOperator), go("35", S::RowNameOpen), go("43", S::SetFunction),
        go("294", S::RunStatement), go("312,319-334", S::StatementFunction),
        go("210", S::FunctionOpen), go("305,306", S::Rank), go("98", S::FunctionOpen),
        go("296,307,308", S::RunStatement), go("309", S::FileStatement), go("310", S::GenScene),
        go("311,297", S::RunStatement), go("298", S::FileStatement), go("96", S::FunctionOpen),
        go("317", S::SetFirstArgument), go("99,209", S::StatementFunction),
        go("314", S::FunctionOpen), go("303", S::Break), go("313,131-202", S::FunctionOpen),
    // no transition or action leads here
    at(S::Unused107),
    // run -> run-function( .. submodel, then , or )
    at(S::RunSubmodel), go("293,30", S::RunStatementClose), go("31", S::RunSubmodelComma),
    // run -> run-function( .. ) ; | run-function( .. );
    at(S::RunStatementClose), go("1", S::ByAction),
    // submodel -> SUBMODEL name : { statement } ENDSUBMODEL
    at(S::Submodel), go("2", S::SubmodelName),
    // submodel -> .. ENDSUBMODEL
    at(S::EndSubmodel), go("1", S::ByAction),
    // submodel -> SUBMODEL name :
    at(S::SubmodelName), go("1", S::ByAction),
    // while -> @WHILE( condition : statements )
    at(S::While), go("1", S::ByAction),
    // no transition or action leads here
    at(S::Unused114),
    // no transition or action leads here
    at(S::Unused115),
    // statement-call -> ( @CHART( | @CHARTBAR( .. @CHARTTORNADO( | @SET( | @APISET( | @DIVERT( | @SOLU( ) arguments )
    // Mended: @STMNOW( and @INTEGRAL(, as in the other argument states (130,335 added).
    at(S::StatementFunction), go("287,1,2", S::Operand), go("44", S::FunctionOpen),
        go("30", S::CloseParenthesis), go("45,75,46-66,203-206,67-72", S::FunctionOpen),
        go("73", S::SetFirstArgument),
        go("74,76-78,102-129,79-82,84,86,87,207,261-264,208,88,90-93,211,212", S::FunctionOpen),
        go("272", S::IndexFunction), go("37", S::SizeFunction), go("40-42", S::SetFunction),
        go("4-6", S::UnaryOperator), go("39", S::SetFunction), go("85", S::FunctionOpen),
        go("31", S::EmptyArgumentComma), go("131-202", S::FunctionOpen),
        mend("130,335", S::FunctionOpen),
    // file-statement -> ( @SMPS( | @SMPI( ) arguments )
    at(S::FileStatement),
    // index -> @INDEX( set , 'text' ), then )
    at(S::IndexMemberText), go("31", S::IndexArgumentComma), go("30", S::CloseParenthesis),
    // no transition or action leads here
    at(S::Unused119),
    // no transition or action leads here
    at(S::Unused120),
    // no transition or action leads here
    at(S::Unused121),
    // break -> @BREAK ;
    at(S::Break), go("21", S::StatementEnd), go("30", S::CloseParenthesis),
    // run -> run-function( .. , submodel
    at(S::RunSubmodelComma), go("2", S::RunSubmodel),
    // no transition leads here and no action of its own
    at(S::Unused124),
    // ifc -> @IFC( condition : statements [ @ELSE statements ] )
    at(S::Ifc),
    // model-text -> [ MODEL [ name ] : ] { statement } [ END ]
    // Mended: @STMNOW( and @INTEGRAL(, as at every other statement start (130,335 added).
    at(S::ModelTextStart), go("304", S::ModelHeader), go("1", S::Operand),
        go("18,19", S::Objective), go("20", S::EndOfModel), go("274,275,282,283", S::DataSection),
        go("278,279", S::SetsSection), go("290,291", S::CalcSection), go("292", S::EndCalc),
        go("300", S::Submodel), go("301", S::EndSubmodel), go("315", S::Procedure),
        go("285", S::Title), go("2,287", S::Operand), go("5,6,4", S::UnaryOperator),
        go("94", S::Ifc), go("299", S::Else), go("294", S::RunStatement),
        go("312,319-334", S::StatementFunction), go("210", S::FunctionOpen),
        go("296,307,308", S::RunStatement), go("309", S::FileStatement), go("310", S::GenScene),
        go("311,297", S::RunStatement), go("298", S::FileStatement), go("302", S::While),
        go("38", S::ForLoop), go("39", S::SetFunction), go("30", S::CloseParenthesis),
        go("44,45,75,46-66,203-206,67,68,76-78,102-129,69-72", S::FunctionOpen),
        go("73", S::SetFirstArgument), go("74", S::FunctionOpen), go("272", S::IndexFunction),
        go("213-218,318,219-224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260", S::FunctionOpen), go("265", S::WarnFunction),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("21", S::StatementEnd),
        go("35", S::RowNameOpen), go("313,131-202", S::FunctionOpen), go("336", S::Posd),
        mend("130,335", S::FunctionOpen),
    // model-header -> MODEL [ name ] :
    at(S::ModelHeader), go("32", S::ModelHeaderEnd), go("2", S::ModelName),
    // model-header -> MODEL name :
    at(S::ModelName), go("32", S::ModelHeaderEnd),
    // model-header -> MODEL [ name ] :, then the first statement
    // Mended: the last four chart kinds, as at every other statement start (331-334 added).
    // Mended: @STMNOW( and @INTEGRAL(, as at every other statement start (130,335 added).
    at(S::ModelHeaderEnd), go("1", S::Operand), go("18,19", S::Objective), go("20", S::EndOfModel),
        go("274,275,282,283", S::DataSection), go("278,279", S::SetsSection),
        go("290,291", S::CalcSection), go("292", S::EndCalc), go("300", S::Submodel),
        go("301", S::EndSubmodel), go("315", S::Procedure), go("285", S::Title),
        go("2,287", S::Operand), go("5,6,4", S::UnaryOperator), go("94", S::Ifc),
        go("299", S::Else), go("294", S::RunStatement), go("312,319-330", S::StatementFunction),
        go("210", S::FunctionOpen), go("296,307,308", S::RunStatement), go("309", S::FileStatement),
        go("310", S::GenScene), go("311,297", S::RunStatement), go("298", S::FileStatement),
        go("302", S::While), go("38", S::ForLoop), go("39", S::SetFunction),
        go("30", S::CloseParenthesis),
        go("44,45,75,46-66,203-206,67,68,76-78,102-129,69-72", S::FunctionOpen),
        go("73", S::SetFirstArgument), go("74", S::FunctionOpen), go("272", S::IndexFunction),
        go("213-218,318,219-224", S::FunctionOpen), go("258", S::SpDistTable),
        go("225-257,259,260", S::FunctionOpen), go("265", S::WarnFunction),
        go("37", S::SizeFunction), go("40-42", S::SetFunction), go("21", S::StatementEnd),
        go("35", S::RowNameOpen), go("313,131-202", S::FunctionOpen), go("336", S::Posd),
        mend("331-334", S::StatementFunction), mend("130,335", S::FunctionOpen),
    // rank -> ( @RANK( | @SORT( ) [-] name { , [-] name } )
    at(S::Rank), go("2", S::RankName), go("6", S::RankDescending),
    // rank -> .. name, then , or )
    at(S::RankName), go("31", S::RankComma), go("30", S::RankClose),
    // rank -> .. , [-] name
    at(S::RankComma), go("2", S::RankName), go("6", S::RankDescending),
    // rank -> .. ), then ;
    at(S::RankClose), go("21", S::StatementEnd),
    // assignment -> target = ( @TEXT( | @OLE( | @ODBC( | @POINTER( ) arguments )
    at(S::CalcIoInput),
    // calc-output -> ( @TEXT( | @OLE( | @ODBC( | @POINTER( ) arguments ) = name { , name } ;
    at(S::CalcIoOutput),
    // members -> / @POINTER( n ) /
    at(S::MemberPointer), go("1", S::MemberPointerNumber),
    // members -> / @POINTER( n, then )
    at(S::MemberPointerNumber), go("30", S::MemberPointerClose),
    // members -> / @POINTER( n ), then /
    at(S::MemberPointerClose), go("8", S::MemberListClose),
    // genscene -> @GENSCENE( scenario )
    at(S::GenScene),
    // table-declaration -> @SPDISTTABLE( outcomes , randoms [ , probability ] )
    at(S::SpDistTable),
    // arguments -> .. , , (an empty argument: fails)
    at(S::EmptyArgumentComma),
    // arguments -> .. , ) (an empty argument: fails)
    at(S::EmptyArgumentClose),
    // procedure -> PROCEDURE name : { calc-statement } ENDPROCEDURE
    at(S::Procedure), go("2", S::ProcedureName),
    // procedure -> .. ENDPROCEDURE
    at(S::EndProcedure),
    // procedure -> PROCEDURE name :
    at(S::ProcedureName),
    // posd -> @POSD( name ) ;
    at(S::Posd), go("2", S::PosdName),
    // posd -> @POSD( name, then )
    at(S::PosdName), go("30", S::PosdClose),
    // posd -> @POSD( name ), then ;
    at(S::PosdClose), go("21", S::PosdEnd),
    // posd -> @POSD( name ) ;, then the next statement (as after any ;)
    at(S::PosdEnd), like(S::StatementEnd),
    // rank -> .. - name (a decreasing order)
    at(S::RankDescending), go("2", S::RankName),
};

// The list positions of the base table: state s (1..150) owned the positions
// BASE_STATE_START[s] + 1 .. BASE_STATE_START[s + 1]; position 1 belongs to
// no state.
inline constexpr std::array<std::int32_t, STATE_COUNT + 2> BASE_STATE_START = {
    0, 1, 276, 445, 471, 647, 799, 978, 1155, 1156, 1159, 1160, 1162, 1163, 1165, 1447, 1448,
    1619, 1799, 1825, 1826, 2001, 2002, 2003, 2209, 2210, 2218, 2221, 2440, 2454, 2455, 2463,
    2468, 2475, 2477, 2485, 2487, 2491, 2492, 2494, 2495, 2500, 2502, 2504, 2505, 2507, 2512,
    2516, 2517, 2518, 2523, 2526, 2527, 2529, 2530, 2531, 2752, 2922, 2939, 2942, 2943, 2944,
    2945, 2947, 2950, 2952, 2953, 2954, 2962, 2978, 2986, 2991, 2992, 2995, 2997, 2998, 3000,
    3001, 3002, 3009, 3017, 3019, 3021, 3023, 3025, 3027, 3035, 3042, 3043, 3044, 3047, 3048,
    3049, 3050, 3051, 3052, 3060, 3061, 3062, 3063, 3113, 3332, 3333, 3335, 3337, 3339, 3342,
    3638, 3639, 3642, 3643, 3644, 3645, 3646, 3647, 3648, 3649, 3823, 3824, 3826, 3827, 3828,
    3829, 3831, 3832, 3833, 3834, 4088, 4090, 4091, 4340, 4342, 4344, 4346, 4347, 4348, 4349,
    4350, 4351, 4352, 4353, 4354, 4355, 4356, 4357, 4358, 4359, 4360, 4361, 4362, 4637, 4638,
};

constexpr std::int32_t read_number(const char*& p) {
  std::int32_t v = 0;
  while (*p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
  return v;
}

constexpr bool opens_state(const Item& item) { return item.tokens == nullptr && !item.copy; }

constexpr std::size_t item_of(State s) {
  std::size_t i = 0;
  while (i < std::size(GRAMMAR) && !(opens_state(GRAMMAR[i]) && GRAMMAR[i].state == s)) ++i;
  return i;
}

// Calls f(token, next, mended) for every token of the state that item i
// opens, in list order; returns the index of the next state's item.
template <typename F>
constexpr std::size_t for_each_token(std::size_t i, F f) {
  for (++i; i < std::size(GRAMMAR) && !opens_state(GRAMMAR[i]); ++i) {
    if (GRAMMAR[i].copy) {
      for_each_token(item_of(GRAMMAR[i].state), f);
      continue;
    }
    const char* p = GRAMMAR[i].tokens;
    while (*p != '\0') {
      const std::int32_t a = read_number(p);
      std::int32_t b = a;
      if (*p == '-') {
        ++p;
        b = read_number(p);
      }
      for (std::int32_t t = a; t <= b; ++t) f(t, GRAMMAR[i].next, GRAMMAR[i].mended);
      if (*p == ',') ++p;
    }
  }
  return i;
}

// The positions of the table: one for position 1, one per token, one for
// each state without tokens.
constexpr int count_positions() {
  int n = 1;
  for (std::size_t i = 0; i < std::size(GRAMMAR);) {
    int k = 0;
    i = for_each_token(i, [&k](std::int32_t, State, bool) { ++k; });
    n += k > 0 ? k : 1;
  }
  return n;
}

}  // namespace grammar

inline constexpr int TRANSITION_COUNT = grammar::count_positions() - 1;

struct TransitionTable {
  std::int32_t start[STATE_COUNT + 2];      // state s owns positions start[s] + 1 .. start[s + 1]
  std::int32_t token[TRANSITION_COUNT + 2];  // the token at each position
  State next[TRANSITION_COUNT + 2];          // the state it leads to
  bool states_in_order;  // every state once, in order
  bool mends_last;       // mended tokens only after the base tokens of their state
  bool base_agrees;      // less the mended tokens, every list spans its base positions
};

namespace grammar {
constexpr TransitionTable build_transitions() {
  TransitionTable t{};
  t.states_in_order = t.mends_last = t.base_agrees = true;
  std::int32_t k = 1;       // the last position filled
  std::int32_t mended = 0;  // mended tokens before the current state
  std::int32_t s = 0;
  for (std::size_t i = 0; i < std::size(GRAMMAR);) {
    if (!opens_state(GRAMMAR[i]) || state_number(GRAMMAR[i].state) != s + 1) {
      t.states_in_order = false;
      return t;
    }
    s += 1;
    t.start[s] = k;
    if (k - mended != BASE_STATE_START[static_cast<std::size_t>(s)]) t.base_agrees = false;
    bool mend_seen = false;
    i = for_each_token(i, [&](std::int32_t token, State next, bool is_mend) {
      if (mend_seen && !is_mend) t.mends_last = false;
      mend_seen = mend_seen || is_mend;
      if (is_mend) ++mended;
      ++k;
      t.token[k] = token;
      t.next[k] = next;
    });
    if (k == t.start[s]) ++k;  // the single token 0
  }
  if (s != STATE_COUNT) t.states_in_order = false;
  t.start[STATE_COUNT + 1] = k;
  if (k - mended != BASE_STATE_START[STATE_COUNT + 1]) t.base_agrees = false;
  return t;
}
}  // namespace grammar

inline constexpr TransitionTable TRANSITIONS = grammar::build_transitions();
static_assert(TRANSITIONS.states_in_order, "the grammar lists states 1..150 once each, in order");
static_assert(TRANSITIONS.mends_last, "mended tokens stand at the end of their state's list");
static_assert(TRANSITIONS.base_agrees, "each list is its base list and the mended tokens");
static_assert(TRANSITIONS.start[STATE_COUNT + 1] == TRANSITION_COUNT + 1);

// The list of state s: positions state_first(s) .. state_first(s) + state_length(s) - 1.
inline constexpr std::int32_t state_first(State s) {
  return TRANSITIONS.start[state_number(s)] + 1;
}
inline constexpr std::int32_t state_length(State s) {
  return TRANSITIONS.start[state_number(s) + 1] - TRANSITIONS.start[state_number(s)];
}

namespace grammar {

// Tokens 44..336 that stand only in calculation, procedure and data contexts.
constexpr bool model_section_token(int token) {
  if (token < 44) return true;
  struct Range { int a, b; };
  constexpr Range calc_only[] = {{79, 101}, {207, 212}, {261, 264}, {266, 271}, {273, 273},
                                 {276, 277}, {280, 280}, {284, 284}, {286, 286}, {288, 288},
                                 {292, 292}, {294, 299}, {302, 303}, {305, 312}, {314, 314},
                                 {317, 317}, {319, 335}};
  for (const Range& r : calc_only)
    if (token >= r.a && token <= r.b) return false;
  return true;
}

// Token class 0 makes an expression unsafe for parallel execution.
constexpr int class_of_token(int token) {
  struct Range { int a, b; };
  constexpr Range class0[] = {{3, 3}, {43, 43}, {79, 101}, {207, 212}, {216, 216},
                              {218, 230}, {232, 287}, {313, 313}, {319, 336}};
  for (const Range& r : class0)
    if (token >= r.a && token <= r.b) return 0;
  return 1;
}

// Both answers for every token number below TOKEN_FLAG_COUNT, read once a
// token by the compiler.
inline constexpr int TOKEN_FLAG_COUNT = 512;
struct TokenFlags {
  bool model_section[TOKEN_FLAG_COUNT] = {};
  bool class1[TOKEN_FLAG_COUNT] = {};
};
constexpr TokenFlags build_token_flags() {
  TokenFlags f;
  for (int t = 0; t < TOKEN_FLAG_COUNT; ++t) {
    f.model_section[t] = model_section_token(t);
    f.class1[t] = class_of_token(t) == 1;
  }
  return f;
}
inline constexpr TokenFlags TOKEN_FLAGS = build_token_flags();

}  // namespace grammar

// Tokens 44..336 that stand only in calculation, procedure and data contexts.
inline constexpr bool model_section_ok(int token) {
  return token >= 0 && token < grammar::TOKEN_FLAG_COUNT ? grammar::TOKEN_FLAGS.model_section[token]
                                                         : grammar::model_section_token(token);
}

// Token class 0 makes an expression unsafe for parallel execution.
inline constexpr int token_class(int token) {
  if (token >= 0 && token < grammar::TOKEN_FLAG_COUNT) return grammar::TOKEN_FLAGS.class1[token] ? 1 : 0;
  return grammar::class_of_token(token);
}

// Operator priority of operator token t (3 is the unary minus); a higher
// number binds tighter. The unary minus takes 7, or 12 when UNARYM is 1.
inline constexpr int operator_priority(int t, int unarym) {
  if (t == 3) return unarym == 1 ? 12 : 7;
  if (t == 4) return 12;
  if (t == 5 || t == 6) return 6;
  if (t == 7 || t == 8) return 8;
  if (t == 9) return 10;
  if (t >= 10 && t <= 15) return 4;
  if (t == 16 || t == 17) return 2;
  return 0;
}

// The opcode of a popped operator token.
inline constexpr std::int32_t operator_opcode(int t) { return t <= 4 ? t + 18 : t + 26; }

static_assert(operator_opcode(3) == 21 && operator_opcode(4) == 22);
static_assert(operator_opcode(5) == 31 && operator_opcode(17) == 43);
static_assert(!model_section_ok(79) && model_section_ok(78) && !model_section_ok(335) &&
              model_section_ok(336) && model_section_ok(318) && !model_section_ok(319));
static_assert(token_class(2) == 1 && token_class(3) == 0 && token_class(313) == 0 &&
              token_class(231) == 1 && token_class(336) == 0);

}  // namespace tv
