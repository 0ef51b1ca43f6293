// Statements and sections: the end of a statement, END, TITLE, the MODEL
// header, calculation sections, submodels, procedures, run statements,
// statement functions, @RANK and @SORT, @POSD.
#include <string>

#include "compiler/actions.h"
#include "compiler/compile.h"
#include "compiler/function_table.h"
#include "compiler/model_objects.h"
#include "compiler/model_title.h"
#include "model/model_tables.h"
#include "model/name_lookup.h"
#include "model/name_table.h"
#include "model/outline.h"

namespace tv::cmp {
namespace {

void expect_colon(Call& c) {
  Symbol s;
  if (!read_token(c, tok::COLON, s)) fail(Msg::SyntaxError);
}

// "SETS name :", "DATA name :", "CALC name :": the name up to the colon.
void section_name(Call& c) {
  Symbol s;
  if (!read_token(c, tok::NAME, s)) fail(Msg::SyntaxError);
  expect_colon(c);
}

void end_of_text(Call& c) {
  if (!c.stack.empty() || c.env.compiler.cells.data_section != 0 || c.calc_mode != 0 || c.procedure != 0)
    fail(Msg::SyntaxError);
  c.end_call = true;
}

void title_text(Call& c) {
  std::int32_t status = 0;
  SET_MODEL_TITLE(c.ws, c.env, c.sym.text, status);
  if (status > 0) fail(Msg::CompilerOutOfMemory);
}

void calc_section(Call& c) {
  if (c.calc_mode != 0 || c.procedure != 0) fail(Msg::SectionsNested);
  if (c.token == tok::CALC_BLANK) section_name(c);
  c.outline(browser_kind::CALC, 1, "CALC:");
  c.calc_mode = 1;
  c.end_call = true;
}

// The end of a calculation section or procedure closes nothing: an @IFC or
// @WHILE still open is unterminated, any other open loop or parenthesis a
// syntax error.
void expect_nothing_open(Call& c) {
  for (const StackEntry& e : c.stack) {
    if (e.kind != Entry::Block) continue;
    const std::int32_t t = c.blocks[static_cast<std::size_t>(e.block)].token;
    if (t == tok::IFC || t == tok::WHILE) fail(Msg::IfcUnterminated);
  }
  if (!c.stack.empty()) fail(Msg::SyntaxError);
}

void end_calc(Call& c) {
  if (c.calc_mode == 0 || c.procedure != 0) fail(Msg::SyntaxError);
  expect_nothing_open(c);
  c.calc_mode = 0;
  c.env.compiler.cells.browser.section_kind = 0;
  c.end_call = true;
}

// @SOLVE( @GEN( @PIC( @DEBUG( @GENDUAL( @GENXDET( @STATS( and their submodels.
void run_statement(Call& c) {
  if (c.calc_mode == 0) fail(Msg::SolveOutsideCalc);
  c.output_token = c.token;
  c.output_items.clear();
}

void run_submodel(Call& c) {
  const NameTable& t = c.env.compiler.tables.names[NK_SUBMODEL];
  const std::int32_t k = t.count > 0 ? NAMETAB_FIND(c.ws, c.env, t, c.name()) : 0;
  if (k <= 0) fail(Msg::SubmodelUndefined);
  c.output_items.push_back({k, 0});
}

void run_statement_end(Call& c) {
  std::int32_t opcode = op::SOLVE;
  switch (c.output_token) {
    case tok::DEBUG: opcode = op::DEBUG; break;
    case tok::GEN: opcode = op::GEN; break;
    case tok::PIC: opcode = op::PICTURE; break;
    case tok::GENDUAL: opcode = op::GENDUAL; break;
    case tok::GENXDET: opcode = op::GENXDE; break;
    case tok::STATS: opcode = op::STATS; break;
  }
  c.emit(opcode, static_cast<std::int32_t>(c.output_items.size()));
  for (const Call::OutputItem& i : c.output_items) c.emit(i.object);
  c.output_items.clear();
  if (c.token == tok::RPAREN_SEMI) {
    // ");" ends the statement: the next one starts where any statement does.
    end_of_statement(c);
    c.next_state = S::StatementEnd;
  } else {
    c.next_state = S::RankClose;  // accepts ";" only
  }
}

// The name of a submodel or procedure and its colon: a new object of the kind.
std::int32_t section_object(Call& c, NameKind kind) {
  const std::string_view name = c.name();
  if (LOOKUP_NAME(c.ws, c.env, name).kind != NK_UNKNOWN) fail(Msg::SubmodelNameNotUnique);
  std::int32_t status = 0;
  const std::int32_t k = enter_name(c.ws, c.env, kind, name, status);
  if (status != 0) fail_with(status);
  expect_colon(c);
  return k;
}

void submodel_name(Call& c) {
  if (c.calc_mode != 0 || c.submodel > 0 || c.procedure != 0) fail(Msg::SubmodelNotValidHere);
  const std::string name(c.name());
  const std::int32_t k = section_object(c, NK_SUBMODEL);
  c.outline(browser_kind::SUBMODEL, 1, "SUBMODEL " + name + ":");
  CompileCells& cells = c.env.compiler.cells;
  if (!list_append(c.ws, c.env, cells.submodel_ranges, c.env.compiler.tables.numexp + 1) ||
      !list_append(c.ws, c.env, cells.submodel_ranges, c.env.compiler.tables.numexp))
    fail(Msg::CompilerOutOfMemory);
  c.submodel = k;
  c.next_state = S::StatementEnd;
  c.end_call = true;
}

void end_submodel(Call& c) {
  if (c.submodel <= 0) fail(Msg::SyntaxError);
  CompileCells& cells = c.env.compiler.cells;
  list_word(c.ws, c.env, cells.submodel_ranges.id, 2 * c.submodel) = c.env.compiler.tables.numexp;
  c.submodel = 0;
  cells.browser.section_kind = 0;
  c.next_state = S::StatementEnd;
  c.end_call = true;
}

void statement_function(Call& c) {
  if (c.calc_mode == 0) fail(Msg::CalcOnlyOperation);
  const bool chart = c.token == tok::CHART || (c.token >= tok::FIRST_CHART_KIND && c.token <= tok::LAST_CHART_KIND);
  if (chart && IS_CALLABLE_BUILD()) fail(Msg::ChartInApi);
  open_function(c, c.token);
}

void file_statement(Call& c) {
  if (c.calc_mode == 0) fail(Msg::SolveOutsideCalc);
  if ((c.token == tok::SMPS || c.token == tok::SMPI) && IS_CALLABLE_BUILD()) fail(Msg::ChartInApi);
  open_function(c, c.token);
  c.next_state = S::FunctionOpen;
}

// @RANK( [-]name, .. ) and @SORT: pairs of object and order code.
void rank_start(Call& c) {
  if (c.calc_mode == 0) fail(Msg::RankMisused);
  c.output_token = c.token;
  c.output_items.clear();
  c.output_modifier = 1;
  if (c.row_open && c.relation == NO_RELATION) c.call_statement = true;
}

void rank_name(Call& c) {
  const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
  std::int32_t code = 0;
  if (r.kind == NK_ATTRIBUTE) code = 4;
  else if (r.kind == NK_SET) code = 1;
  else fail(Msg::RankMisused);
  c.output_items.push_back({r.index, code * c.output_modifier});
  c.output_modifier = 1;
}

void rank_end(Call& c) {
  // ATTR = @RANK( ..): the ranks or the order go into the whole attribute
  // before "=", the only target the statement takes.
  if (!c.whole_target || c.relation != 0) fail(Msg::RankMisused);
  c.emit(c.output_token == tok::RANK ? op::RANK : op::SORT, static_cast<std::int32_t>(c.output_items.size()));
  for (const Call::OutputItem& i : c.output_items) {
    c.emit(i.object);
    c.emit(i.kind);
  }
  c.output_items.clear();
  c.operand_seen();
  // The statement stores its result itself, as a data-link input does.
  c.io_input = true;
  c.relation = NO_RELATION;
  c.call_statement = true;
}

void procedure_name(Call& c) {
  if (c.calc_mode != 0 || c.procedure != 0) fail(Msg::SectionsNested);
  const std::string name(c.name());
  const std::int32_t p = section_object(c, NK_PROCEDURE);
  c.outline(browser_kind::PROCEDURE, 1, "PROCEDURE " + name + ":");
  c.procedure = p;
  c.calc_mode = 1;
  c.env.compiler.cells.open_procedure = p;
  c.env.compiler.cells.procedure_started = 0;
  c.next_state = S::CalcSection;
  c.end_call = true;
}

void end_procedure(Call& c) {
  if (c.procedure == 0) fail(Msg::IfcUnterminated);
  expect_nothing_open(c);
  c.procedure = 0;
  c.calc_mode = 0;
  c.env.compiler.cells.open_procedure = 0;
  c.env.compiler.cells.browser.section_kind = 0;
  c.next_state = S::EndCalc;
  c.end_call = true;
}

// @POSD( name ); declares a matrix of variables positive semidefinite.
void posd_start(Call& c) {
  if (c.row_open && c.count() == c.row_start + 2) c.take_back_to(c.row_start - 1);
  c.row_open = false;
  c.no_row = true;
  if (!c.stack.empty() || c.calc_mode != 0) fail(Msg::PosdMisused);
}

void posd_name(Call& c) {
  const NameRef r = LOOKUP_NAME(c.ws, c.env, c.name());
  if (r.kind != NK_ATTRIBUTE) fail(Msg::PosdMisused);
  if (!list_append(c.ws, c.env, c.env.compiler.cells.posd_list, r.index)) fail(Msg::CompilerOutOfMemory);
}

}  // namespace

void end_of_statement(Call& c) {
  if (c.title) {
    c.end_call = true;
    return;
  }
  if (c.decl_condition) {
    sets_action(c, S::SetDeclarationEnd);
    c.next_state = S::SetDeclarationEnd;
    return;
  }
  if (c.data_context && c.output_token != 0) {
    output_write_list_end(c);
    return;
  }
  if (c.io_list || c.io_write) end_io_statement(c);
  c.unwind(0);
  StackEntry* m = c.top_marker();
  if (m != nullptr && m->kind != Entry::Block) {
    // A ";" inside an argument list: the statement goes on when ")" follows.
    std::int32_t status = 0;
    if (peek_char(c.ws, c.env, status) == ')' && c.env.compiler.cells.data_section == 0) return;
    fail(Msg::MissingRightParenthesis);
  }
  // Whole attributes and several targets only take the values of an input.
  if (c.whole_target && !c.io_input) fail(Msg::AttributeNameMisused);
  if (c.io_targets > 0 && !c.io_input) fail(Msg::SyntaxError);
  c.close_row();
  if (m != nullptr) {
    // The next statement of the block's body.
    if (c.blocks[static_cast<std::size_t>(m->block)].phase != Block::Body) fail(Msg::SyntaxError);
    c.reset_row();
    return;
  }
  c.end_call = true;
}

void statement_action(Call& c, State state) {
  switch (state) {
    case S::StatementEnd: end_of_statement(c); return;
    case S::EndOfModel: end_of_text(c); return;
    case S::Title: c.title = true; return;
    case S::TitleText: title_text(c); return;
    case S::CalcSection: calc_section(c); return;
    case S::EndCalc: end_calc(c); return;
    case S::RunStatement: run_statement(c); return;
    case S::RunSubmodel: run_submodel(c); return;
    case S::RunStatementClose: run_statement_end(c); return;
    case S::EndSubmodel: end_submodel(c); return;
    case S::SubmodelName: submodel_name(c); return;
    case S::StatementFunction: statement_function(c); return;
    case S::FileStatement:
    case S::GenScene: file_statement(c); return;
    case S::ModelHeaderEnd: c.end_call = true; return;
    case S::Rank: rank_start(c); return;
    case S::RankName: rank_name(c); return;
    case S::RankClose: rank_end(c); return;
    case S::RankDescending: c.output_modifier = -1; return;
    case S::EndProcedure: end_procedure(c); return;
    case S::ProcedureName: procedure_name(c); return;
    case S::Posd: posd_start(c); return;
    case S::PosdName: posd_name(c); return;
    case S::PosdEnd: c.end_call = true; return;
    default:
      // S::Submodel, S::RunSubmodelComma, S::ModelTextStart, S::ModelHeader, S::ModelName,
      // S::RankComma, S::Procedure, S::PosdClose: the token alone.
      return;
  }
}

}  // namespace tv::cmp
