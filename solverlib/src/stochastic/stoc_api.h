// What the rest of the library asks of the stochastic solver.
#pragma once

namespace pelka {
struct Model;
}

namespace pelka::stoc {

// The chance-constraint sets of a model (info item 13299).
int chance_set_count(const Model& m);

}  // namespace pelka::stoc
