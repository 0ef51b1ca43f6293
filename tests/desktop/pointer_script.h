// The automation script that reads and writes its caller's arrays through
// pointer numbers: pointer 1 is the objective's coefficients, pointer 2
// receives the solution. The desktop tests and the session-bus client both
// run it.
#pragma once

namespace desktest {

inline constexpr const char* kPointerScript =
    "MODEL:\n"
    "SETS:\n"
    " S /1..3/: C, X;\n"
    "ENDSETS\n"
    "DATA:\n"
    " C = @POINTER(1);\n"
    " @POINTER(2) = X;\n"
    "ENDDATA\n"
    "MAX = @SUM(S: C * X);\n"
    "@FOR(S(I): X(I) <= I);\n"
    "END\n"
    "GO\n";

}  // namespace desktest
