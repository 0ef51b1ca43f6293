// The registry of environments and models. A handle is the object's id,
// which is never used again, so a deleted handle is always recognised.
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "store/params.h"
#include "store/store.h"

namespace pelka {
namespace {

struct Registry {
  // False once the registry itself is destroyed (at the program's exit):
  // a model destroyed then that owns another (a stochastic model's
  // deterministic equivalent) finds nothing left to delete. Declared first,
  // it outlives the maps.
  std::atomic<bool> alive{true};
  ~Registry() { alive = false; }
  std::shared_mutex lock;
  std::uint64_t next_id = 1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Env>> envs;
  std::unordered_map<std::uint64_t, std::unique_ptr<Model>> models;
  std::atomic<std::uint64_t> deletions{0};  // models deleted so far
};

Registry& registry() {
  static Registry r;
  return r;
}

std::uint64_t id_of(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// The object of a handle in one of the registry's maps, or null.
template <typename T>
T* find_in(std::unordered_map<std::uint64_t, std::unique_ptr<T>> Registry::*map, const void* handle) {
  if (handle == nullptr) return nullptr;
  Registry& r = registry();
  std::shared_lock guard(r.lock);
  auto& objects = r.*map;
  auto it = objects.find(id_of(handle));
  return it == objects.end() ? nullptr : it->second.get();
}

}  // namespace

Model* find_model(pxModel handle) {
  // The model each thread looked up last, until a model is deleted (ids
  // are never reused): the row-wise family asks for it row after row.
  struct Last {
    pxModel handle = nullptr;
    Model* model = nullptr;
    std::uint64_t deletions = 0;
  };
  thread_local Last last;
  const std::uint64_t deletions = registry().deletions.load(std::memory_order_acquire);
  if (handle != nullptr && handle == last.handle && deletions == last.deletions) return last.model;
  Model* m = find_in(&Registry::models, handle);
  if (m != nullptr) last = {handle, m, deletions};
  return m;
}

Env* find_env(pxEnv handle) { return find_in(&Registry::envs, handle); }

Env* env_of(const Model& model) { return find_env(reinterpret_cast<pxEnv>(static_cast<std::uintptr_t>(model.env_id))); }

pxModel handle_of(const Model& model) { return reinterpret_cast<pxModel>(static_cast<std::uintptr_t>(model.id)); }

Env& new_env() {
  auto env = std::make_unique<Env>();
  env->params = default_params();
  Registry& r = registry();
  std::unique_lock guard(r.lock);
  env->id = r.next_id++;
  Env& ref = *env;
  r.envs.emplace(env->id, std::move(env));
  return ref;
}

namespace {

Model& register_model(std::unique_ptr<Model> model) {
  Registry& r = registry();
  std::unique_lock guard(r.lock);
  model->id = r.next_id++;
  Model& ref = *model;
  r.models.emplace(model->id, std::move(model));
  return ref;
}

}  // namespace

Model& new_model(const Env& env) {
  auto model = std::make_unique<Model>();
  model->env_id = env.id;
  model->params = env.params;
  return register_model(std::move(model));
}

Model& register_copy(const Model& model) { return register_model(std::make_unique<Model>(model)); }

void delete_model(std::uint64_t id) {
  std::unique_ptr<Model> doomed;
  Registry& r = registry();
  if (!r.alive) return;
  std::unique_lock guard(r.lock);
  auto it = r.models.find(id);
  if (it == r.models.end()) return;
  doomed = std::move(it->second);
  r.models.erase(it);
  r.deletions.fetch_add(1, std::memory_order_release);
}

void delete_env(std::uint64_t id) {
  std::vector<std::unique_ptr<Model>> doomed;
  std::unique_ptr<Env> doomed_env;
  Registry& r = registry();
  std::unique_lock guard(r.lock);
  for (auto it = r.models.begin(); it != r.models.end();) {
    if (it->second->env_id == id) {
      doomed.push_back(std::move(it->second));
      it = r.models.erase(it);
    } else {
      ++it;
    }
  }
  if (!doomed.empty()) r.deletions.fetch_add(1, std::memory_order_release);
  auto e = r.envs.find(id);
  if (e != r.envs.end()) {
    doomed_env = std::move(e->second);
    r.envs.erase(e);
  }
}

void reset_model_data(Model& model) {
  model.loaded = false;
  model.program = Program{};
  model.analysis = Analysis{};
  model.names = Names{};
  model.side = SideData{};
  model.rowwise = RowWiseLoad{};
  model.solution = Solution{};
  model.mip = MipState{};
  model.diagnosis = Diagnosis{};
  model.stoc.reset();
  model.error_row = -1;
}

}  // namespace pelka
