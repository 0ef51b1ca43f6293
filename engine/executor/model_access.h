// What the interpreters read and write of the model tables: variable values,
// attribute elements, set members, names and the code of procedures. The
// interpreters reach the tables only through this interface, so that the
// layout of the tables stays the business of the compiler and the kernel.
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

class ModelAccess {
 public:
  virtual ~ModelAccess() = default;

  // Variables: scalars and attribute elements, numbered from 1.
  virtual std::int32_t variable_count() = 0;
  virtual double variable_value(std::int32_t v) = 0;
  virtual void set_variable_value(std::int32_t v, double value) = 0;
  // False when the variable has no value yet (a starting value counts).
  virtual bool variable_has_value(std::int32_t v) = 0;
  // True when the variable's value is fixed: data, an assignment of a
  // calculation section, or a variable solved out by the structural analysis.
  virtual bool variable_is_fixed(std::int32_t v) = 0;
  // An assignment of a calculation section: the value, fixed.
  virtual void fix_variable(std::int32_t v, double value) = 0;
  // @RELEASE: the variable is free again; its value stays as a starting value.
  virtual void release_variable(std::int32_t v) = 0;
  // The variable's kind code (4 and above: data).
  virtual std::int32_t variable_kind(std::int32_t v) = 0;

  // The variable of attribute a at member m (1-based) of its defining set;
  // 0 when there is none.
  virtual std::int32_t attribute_element(std::int32_t a, std::int32_t m) = 0;
  virtual std::int32_t attribute_set(std::int32_t a) = 0;

  // Sets: dimension (1 for a primitive set), member count, and the primitive
  // member numbers of member m (dimension of them).
  virtual std::int32_t set_count() = 0;
  virtual std::int32_t set_dimension(std::int32_t s) = 0;
  // A primitive set's members are its own; a derived set (of any dimension,
  // 1 included) keeps primitive member tuples.
  virtual bool set_is_primitive(std::int32_t s) = 0;
  virtual std::int32_t set_size(std::int32_t s) = 0;
  virtual bool set_generated(std::int32_t s) = 0;
  virtual void set_member(std::int32_t s, std::int32_t m, std::int32_t* primitive) = 0;
  // The member number of a tuple of primitive member numbers; 0 when the tuple
  // is no member.
  virtual std::int32_t member_index(std::int32_t s, const std::int32_t* primitive) = 0;
  // The primitive set of dimension k (1-based) of set s.
  virtual std::int32_t primitive_parent(std::int32_t s, std::int32_t k) = 0;
  // Adds a tuple of primitive member numbers to a derived set (@INSERT):
  // 0 added, 1 no workspace, 2 a member already, 4 a component outside its
  // parent, 5 a primitive set.
  virtual std::int32_t insert_member(std::int32_t s, const std::int32_t* primitive) = 0;
  // Member number of a member name in a primitive set; 0 when absent.
  virtual std::int32_t find_member(std::int32_t primitive_set, const std::string& name) = 0;

  // Rows of the generated model: the subscripts a named row takes (the
  // loop indices at its name), and the generated row of a named row at the
  // primitive member numbers given (0 when the model has no such row).
  virtual std::int32_t row_dimension(std::int32_t) { return 0; }
  virtual std::int32_t row_instance(std::int32_t, const std::int32_t*) { return 0; }

  // Names as reports show them.
  virtual std::string variable_name(std::int32_t v) = 0;
  virtual std::string row_name(std::int32_t r) = 0;
  virtual std::string member_name(std::int32_t primitive_set, std::int32_t m) = 0;

  // The code of procedure p: the block that holds it (0: the main code
  // block) and its first and last instruction positions there.
  virtual bool procedure_code(std::int32_t p, std::int32_t& block, std::int32_t& first, std::int32_t& last) = 0;
};

// The block-id cell of the code the interpreters run (the main compiled
// code; callers put another code block in its place for a while).
std::int32_t& main_code_block(TVKTYPE& env);

// The access to the engine's own model tables.
ModelAccess& model_tables(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
