/*
 * Turns a kind and index into a name: sets, attributes, members, SOS sets and chance sets are
 * copied from their name tables, while rows and variables are composed by ROW_NAME and VAR_NAME in
 * a stack buffer.
 */
#include "model/object_names.h"

#include "kernel/memory.h"
#include "model/model_names.h"
#include "model/name_table.h"

namespace tv {
namespace {

// Long enough for any variable or row name a report shows.
constexpr std::int32_t OBJECT_NAME_CAPACITY = 800;

std::string table_name(std::int32_t* ws, const TVKTYPE& env, const NameTable& t, int index) {
  // An index outside 1..count gives an empty name rather than a read beyond the cells.
  if (index < 1 || index > t.count) return {};
  return std::string(name_cell(ws, env, t.names_id, index));
}

template <typename Builder>
std::string built_name(std::int32_t* ws, const TVKTYPE& env, int index, Builder build) {
  char buffer[OBJECT_NAME_CAPACITY];
  const std::int32_t n = build(ws, env, index, buffer, OBJECT_NAME_CAPACITY);
  // The builder's return value is taken as the length, so no NUL is looked for.
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::string object_name(std::int32_t* ws, TVKTYPE& env, ObjectKind kind, int index) {
  // A caller without the workspace pointer may pass null.
  if (ws == nullptr) ws = workspace(env);
  const CompiledTables& c = env.compiler.tables;
  switch (kind) {
    case ObjectKind::Set: return table_name(ws, env, c.names[NK_SET], index);
    case ObjectKind::Attribute: return table_name(ws, env, c.names[NK_ATTRIBUTE], index);
    case ObjectKind::Row: return built_name(ws, env, index, ROW_NAME);
    case ObjectKind::Variable: return built_name(ws, env, index, VAR_NAME);
    case ObjectKind::PrimitiveMember: return table_name(ws, env, c.members, index);
    case ObjectKind::SosSet: return table_name(ws, env, c.names[NK_SOS], index);
    case ObjectKind::ChanceSet: return table_name(ws, env, env.generator.stochastic.chance_sets, index);
  }
  return {};
}

}  // namespace tv
