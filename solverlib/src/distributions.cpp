// Probability distributions of the instruction code: distribution
// functions, densities and inverses of the continuous and discrete
// families, and the queueing functions.
#include <cmath>

#include "functions.h"
#include "pelka.h"

namespace pelka {

int apply_distribution(int, const double*, int, double&) { return PXERR_UNSUPPORTED_FUNCTION; }

}  // namespace pelka
