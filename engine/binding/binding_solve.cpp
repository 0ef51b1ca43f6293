// Binding layer: solving, callbacks and the solution.
#include "binding/binding.h"
#include "binding/binding_cells.h"
#include "kernel/upward_services.h"
#include "pelka.h"

namespace tv {

using namespace binding;

// Passes the engine's solver calls on to the solver library. The wrappers turn the engine's handle
// cell into the library's model with model(), give the library the addresses of reference
// arguments, and hand its return code back unchanged. They check nothing and keep no state, so a
// caller has to test the return code before it relies on a status or a result array. USERCALC_CB
// runs the other way: the library calls it, and it reaches the engine through the env pointer that
// PXSETUSERCALC_F registered.
int PXOPTIMIZE_F(const HandleCell& m, const i32& method, i32& status) { return PXoptimize(model(m), method, &status); }

int PXOPTIMIZEQP_F(const HandleCell& m, i32& status) { return PXoptimizeQP(model(m), &status); }

int PXSOLVEMIP_F(const HandleCell& m, i32& status) { return PXsolveMIP(model(m), &status); }

// The library's last output goes to a local and is dropped, so the caller's third argument stays
// untouched and the return code is the one result to test.
int PXSOLVEMIPBNP_F(const HandleCell& m, const i32& n_blocks, i32&) {
  int scratch = 0;
  return PXsolveMipBnp(model(m), n_blocks, nullptr, &scratch);
}

int PXSOLVEGOP_F(const HandleCell& m, i32& status) { return PXsolveGOP(model(m), &status); }

int PXSOLVESP_F(const HandleCell& m, i32& status) { return PXsolveSP(model(m), &status); }

int PXGETNEXTBESTMIPSOL_F(const HandleCell& m, i32& status) { return PXgetNextBestMIPSol(model(m), &status); }

// The function arrives as an address held in an integer cell. The cast cannot check its signature,
// so the caller must supply a function that really has the pxCallback form; the setters below rely
// on their own types in the same way.
int PXSETCALLBACK_F(const HandleCell& m, const AddressCell& function, const AddressCell& data) {
  return PXsetCallback(model(m), reinterpret_cast<pxCallback>(function), address<void>(data));
}

int PXSETMODELLOGFUNC_F(const HandleCell& m, const AddressCell& function, const AddressCell& data) {
  return PXsetModelLogfunc(model(m), reinterpret_cast<pxLogFunc>(function), address<void>(data));
}

int PXSETMIPCALLBACK_F(const HandleCell& m, const AddressCell& function, const AddressCell& data) {
  return PXsetMIPCallback(model(m), reinterpret_cast<pxSolutionCallback>(function), address<void>(data));
}

int PXSETGOPCALLBACK_F(const HandleCell& m, const AddressCell& function, const AddressCell& data) {
  return PXsetGOPCallback(model(m), reinterpret_cast<pxSolutionCallback>(function), address<void>(data));
}

// The library keeps the address of env and not a copy, so env must stay alive and in place as long
// as this model can call back.
int PXSETUSERCALC_F(const HandleCell& m, TVKTYPE& env) { return PXsetUsercalc(model(m), USERCALC_CB, &env); }

int USERCALC_CB(pxModel, int nargs, const double* args, void* env, double* result) {
  // The relay keeps what the engine throws for the solve path to pass on; a
  // relay that is missing answers an evaluation error.
  try {
    double value = 0.0;
    const int rc = upward().usercalc_relay(*static_cast<TVKTYPE*>(env), nargs, args, value);
    // The library's result is written on success alone; after a nonzero code it keeps whatever it
    // held.
    if (rc == 0) *result = value;
    return rc;
  } catch (...) {
    // The exception ends here, because it must not unwind through the library's own frames.
    return 1;
  }
}

int PXGETCALLBACKINFO_F(const HandleCell& m, const i32& location, const i32& item, void* result) {
  return PXgetCallbackInfo(model(m), location, item, result);
}

int PXGETQUICKBACKINFO_F(const HandleCell& m, const i32& location, const i32& item, void* result) {
  return PXgetQuickbackInfo(model(m), location, item, result);
}

int PXGETSOLUTIONSTATUS_F(const HandleCell& m, i32& status) { return PXgetSolutionStatus(model(m), &status); }

// No length goes with the array, so the caller must have sized it for the model beforehand; the
// other array getters here work alike.
int PXGETPRIMALSOLUTION_F(const HandleCell& m, double* primal) { return PXgetPrimalSolution(model(m), primal); }

int PXGETDUALSOLUTION_F(const HandleCell& m, double* dual) { return PXgetDualSolution(model(m), dual); }

int PXGETSLACKS_F(const HandleCell& m, double* slacks) { return PXgetSlacks(model(m), slacks); }

int PXGETREDUCEDCOSTS_F(const HandleCell& m, double* reduced_costs) {
  return PXgetReducedCosts(model(m), reduced_costs);
}

int PXGETMIPSOLUTION_F(const HandleCell& m, double& objective, double* primal) {
  return PXgetMIPSolution(model(m), &objective, primal);
}

int PXGETMIPSLACKS_F(const HandleCell& m, double* slacks) { return PXgetMIPSlacks(model(m), slacks); }

// Null marks the parts not wanted: here the second output is filled, in the next wrapper the
// third.
int PXGETDUALMIPSOLUTION_DUAL_F(const HandleCell& m, double* dual) {
  return PXgetDualMIPsolution(model(m), nullptr, dual, nullptr, nullptr, nullptr);
}

int PXGETDUALMIPSOLUTION_RC_F(const HandleCell& m, double* reduced_costs) {
  return PXgetDualMIPsolution(model(m), nullptr, nullptr, reduced_costs, nullptr, nullptr);
}

// The values are matched by position alone. All are double&, so two swapped names would still
// compile.
int PXGETCURRENTMIPSOLUTIONINFO_F(const HandleCell& m, double& f1, double& f2, double& f3, double& f4, double& f5,
                                  double& f6, double& f7, double& f8, double& f9, double& f10, double& f11, double& f12,
                                  double& f13, double& f14, double& f15, double& f16, double& f17, double& f18,
                                  double& f19, double& f20, double& f21, double& f22, double& f23, double& f24,
                                  double& f25) {
  return PXgetCurrentMIPSolutionInfo(model(m), &f1, &f2, &f3, &f4, &f5, &f6, &f7, &f8, &f9, &f10, &f11, &f12, &f13,
                                     &f14, &f15, &f16, &f17, &f18, &f19, &f20, &f21, &f22, &f23, &f24, &f25);
}

int PXGETINFO_F(const HandleCell& m, const i32& item, void* result) { return PXgetInfo(model(m), item, result); }

}  // namespace tv
