// The samplers: one distribution with its parameters, evaluated at points.
// A sampler's handle is an id that is never used again.
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "stochastic/families.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;
using namespace pelka::stoc;

namespace {

// Keeps the samplers of the process in one table and evaluates their distributions at single
// points. A handle is the table's id cast to a pointer type and is never dereferenced, so a
// deleted one is simply not found. One mutex guards the table; an evaluation copies its sampler
// under the lock and computes after releasing it, so threads don't wait for each other's results.
// A new sampler has its family's default parameters, which set_param then overwrites one at a
// time.
struct Sampler {
  // The id, not a pointer, so that an environment that has gone can be noticed by looking it up.
  std::uint64_t env_id = 0;
  const FamilyInfo* family = nullptr;
  std::vector<double> params;
};

struct Samplers {
  std::mutex lock;
  // Starts at 1 so that a null handle, which is id 0, matches no sampler.
  std::uint64_t next_id = 1;
  std::unordered_map<std::uint64_t, Sampler> live;
};

Samplers& samplers() {
  static Samplers s;
  return s;
}

std::uint64_t id_of(pxSampler s) { return reinterpret_cast<std::uintptr_t>(s); }

// A copy of the sampler of a handle whose environment still lives.
bool find_sampler(pxSampler handle, Sampler& out) {
  Samplers& s = samplers();
  {
    std::lock_guard guard(s.lock);
    const auto it = s.live.find(id_of(handle));
    if (it == s.live.end()) return false;
    out = it->second;
  }
  // Looked up after the table's lock is released, so the two are not held together. A sampler
  // whose environment has gone stays in the table but can't be evaluated.
  return find_env(reinterpret_cast<pxEnv>(static_cast<std::uintptr_t>(out.env_id))) != nullptr;
}

pxSampler create(pxEnv env, int code, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  const Env* e = find_env(env);
  if (e == nullptr) {
    st = PXERR_INVALID_HANDLE;
    return nullptr;
  }
  const FamilyInfo* f = family_of(code);
  if (f == nullptr) {
    st = PXERR_STOC_BAD_DISTRIBUTION;
    return nullptr;
  }
  Samplers& s = samplers();
  std::lock_guard guard(s.lock);
  const std::uint64_t id = s.next_id++;
  // The list has its full length from the start, so set_param can write to any index below
  // n_params.
  s.live[id] = Sampler{e->id, f, full_params(*f, nullptr, 0)};
  st = 0;
  return reinterpret_cast<pxSampler>(static_cast<std::uintptr_t>(id));
}

// Clears the caller's handle on success, so a second call on the same cell returns
// PXERR_INVALID_HANDLE.
int remove(pxSampler* cell) {
  if (cell == nullptr) return PXERR_INVALID_NULL;
  Samplers& s = samplers();
  std::lock_guard guard(s.lock);
  if (s.live.erase(id_of(*cell)) == 0) return PXERR_INVALID_HANDLE;
  *cell = nullptr;
  return 0;
}

// Checks the index but not the value: parameters change one at a time and may not fit together in
// between. Unfit ones show up as an error in eval.
int set_param(pxSampler handle, int index, double value) {
  Samplers& s = samplers();
  std::lock_guard guard(s.lock);
  const auto it = s.live.find(id_of(handle));
  if (it == s.live.end()) return PXERR_INVALID_HANDLE;
  if (index < 0 || index >= it->second.family->n_params) return PXERR_INVALID_INDEX;
  it->second.params[static_cast<std::size_t>(index)] = value;
  return 0;
}

int eval(pxSampler handle, int function, double x, double* result) {
  Sampler sm;
  if (!find_sampler(handle, sm)) return PXERR_INVALID_HANDLE;
  if (result == nullptr) return PXERR_INVALID_NULL;
  switch (function) {
    case PX_SAMP_DENSITY: return family_density(*sm.family, sm.params.data(), x, *result);
    case PX_SAMP_CDF: return family_cdf(*sm.family, sm.params.data(), x, *result);
    case PX_SAMP_INVERSE: return family_inverse(*sm.family, sm.params.data(), x, *result);
    default: return PXERR_INVALID_INPUT;
  }
}

}  // namespace

// The exports, each inside the guard (guard.h).
extern "C" pxSampler PXsampCreate(pxEnv env, int distribution, int* status) {
  return guarded_create(status, [&] { return create(env, distribution, status); });
}
extern "C" int PXsampDelete(pxSampler* cell) {
  return guarded([&] { return remove(cell); });
}
extern "C" int PXsampSetDistrParam(pxSampler s, int index, double value) {
  return guarded([&] { return set_param(s, index, value); });
}
extern "C" int PXsampEvalDistr(pxSampler s, int function, double x, double* result) {
  return guarded([&] { return eval(s, function, x, result); });
}
