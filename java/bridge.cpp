// The Java bridge libTarvj64_14.so: the native methods of com.pelka.Tarvd14
// over the callable library of version 14 (tarvd14.h). Pointers are
// registered with their sizes (tarvd.h), so that no model reads or writes
// past a Java array or a buffer.
//
// Each environment has a record, allocated here, whose address the Java
// environment object (a java.lang.Long) holds; the records alive are kept in
// a set, so that an object that names none (a Long of another value, an
// environment deleted) is refused. A record keeps the registered pointers
// (the Java object, the native memory the library writes, the kind) until
// they are cleared, and the two callback slots.
#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "tarvd.h"
#include "tarvd14.h"

namespace {

constexpr jint OK = 0, ERR_MEMORY = 1, ERR_ARGUMENT = 4, MISSING_METHOD = 1000;
constexpr int INT_ITEMS_FIRST = 0, INT_ITEMS_LAST = 8, DOUBLE_ITEMS_FIRST = 9, DOUBLE_ITEMS_LAST = 12;
constexpr const char* SOLVER_SIGNATURE = "(Ljava/lang/Object;ILjava/lang/Object;)I";
constexpr const char* ERROR_SIGNATURE = "(Ljava/lang/Object;ILjava/lang/String;Ljava/lang/Object;)I";

enum class Kind { Numbers, Text };

// A callback: the environment object and the user data (global references)
// and the static method's name.
struct Slot {
  jobject environment = nullptr;
  jobject user_data = nullptr;
  std::string method;
};

struct Record {
  TVDenv* handle = nullptr;  // first, as the library's environment handle
  jobject self = nullptr;    // the Java environment object (global)
  std::vector<jobject> objects;
  std::vector<void*> natives;
  std::vector<Kind> kinds;
  std::mutex slot_lock;
  Slot solver, error;
  // An exception a callback threw, thrown again when the script returns.
  jthrowable pending = nullptr;
};

// What every native needs of the virtual machine, found once when the
// bridge is loaded.
struct Java {
  JavaVM* vm = nullptr;
  jclass long_class = nullptr, string_class = nullptr, buffer_class = nullptr;
  jmethodID long_new = nullptr, long_value = nullptr;
  jmethodID string_bytes = nullptr, string_new = nullptr;
  jmethodID buffer_capacity = nullptr, buffer_to_string = nullptr, buffer_set_length = nullptr, buffer_append = nullptr;
  jstring utf8 = nullptr;  // "UTF-8"
} java;

std::mutex records_lock;
std::unordered_set<Record*> records;

// Every native inside one catch-all: no C++ exception reaches the VM.
template <typename F>
jint guarded(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return ERR_MEMORY;
  } catch (...) {
    return ERR_MEMORY;
  }
}

bool failed(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// The record the environment object names, or null.
Record* record_of(JNIEnv* env, jobject object) {
  if (object == nullptr || !env->IsInstanceOf(object, java.long_class)) return nullptr;
  const jlong address = env->CallLongMethod(object, java.long_value);
  if (failed(env)) return nullptr;
  Record* r = reinterpret_cast<Record*>(static_cast<std::intptr_t>(address));
  std::lock_guard guard(records_lock);
  return records.count(r) != 0 ? r : nullptr;
}

// A Java string as UTF-8 (the engine's texts are bytes); false when it
// cannot be read.
bool utf8_of(JNIEnv* env, jstring text, std::string& out) {
  auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, java.string_bytes, java.utf8));
  if (failed(env) || bytes == nullptr) return false;
  const jsize n = env->GetArrayLength(bytes);
  out.assign(static_cast<std::size_t>(n), '\0');
  if (n > 0) env->GetByteArrayRegion(bytes, 0, n, reinterpret_cast<jbyte*>(out.data()));
  env->DeleteLocalRef(bytes);
  return !failed(env);
}

// A new Java string of UTF-8 bytes (a malformed sequence reads as U+FFFD).
jstring string_of(JNIEnv* env, const char* text, std::size_t n) {
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(n));
  if (bytes == nullptr) {
    failed(env);
    return nullptr;
  }
  env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(n), reinterpret_cast<const jbyte*>(text));
  auto s = static_cast<jstring>(env->NewObject(java.string_class, java.string_new, bytes, java.utf8));
  env->DeleteLocalRef(bytes);
  if (failed(env)) return nullptr;
  return s;
}

void clear_slot(JNIEnv* env, Slot& s) {
  if (s.environment != nullptr) env->DeleteGlobalRef(s.environment);
  if (s.user_data != nullptr) env->DeleteGlobalRef(s.user_data);
  s = Slot{};
}

// The JNI environment of the calling thread, attached for the call when the
// library calls from a thread of its own.
class ThreadEnv {
 public:
  ThreadEnv() {
    if (java.vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_8) == JNI_EDETACHED) {
      if (java.vm->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) attached_ = true;
      else env_ = nullptr;
    }
  }
  ~ThreadEnv() {
    if (attached_) java.vm->DetachCurrentThread();
  }
  ThreadEnv(const ThreadEnv&) = delete;
  ThreadEnv& operator=(const ThreadEnv&) = delete;
  JNIEnv* get() const { return env_; }

 private:
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

// Calls the slot's static method; a slot without a method (or without user
// data, whose class would name it) is dropped and answers MISSING_METHOD
// once; a slot dropped answers 0 and delivers nothing.
template <typename Call>
int call_slot(Record& r, Slot Record::*which, const char* signature, Call&& call) {
  ThreadEnv thread;
  JNIEnv* env = thread.get();
  if (env == nullptr || env->PushLocalFrame(16) != JNI_OK) return MISSING_METHOD;
  jobject environment = nullptr, user_data = nullptr;
  std::string method;
  {
    std::lock_guard guard(r.slot_lock);
    Slot& s = r.*which;
    environment = s.environment != nullptr ? env->NewLocalRef(s.environment) : nullptr;
    user_data = s.user_data != nullptr ? env->NewLocalRef(s.user_data) : nullptr;
    method = s.method;
  }
  // Nothing registered (or dropped before): nothing to deliver.
  if (environment == nullptr) {
    env->PopLocalFrame(nullptr);
    return 0;
  }
  int result = MISSING_METHOD;
  jclass owner = user_data != nullptr ? env->GetObjectClass(user_data) : nullptr;
  jmethodID id = owner != nullptr ? env->GetStaticMethodID(owner, method.c_str(), signature) : nullptr;
  if (id == nullptr) {
    failed(env);
    std::lock_guard guard(r.slot_lock);
    Slot& s = r.*which;
    // Unless the slot was registered anew meanwhile.
    const bool same = user_data == nullptr ? s.user_data == nullptr : env->IsSameObject(s.user_data, user_data);
    if (same) clear_slot(env, s);
  } else {
    result = call(env, owner, id, environment, user_data);
    if (env->ExceptionCheck()) {
      jthrowable thrown = env->ExceptionOccurred();
      env->ExceptionClear();
      std::lock_guard guard(r.slot_lock);
      if (r.pending == nullptr) r.pending = static_cast<jthrowable>(env->NewGlobalRef(thrown));
      result = MISSING_METHOD;
    }
  }
  env->PopLocalFrame(nullptr);
  return result;
}

int solver_trampoline(void*, int, void* data) {
  Record& r = *static_cast<Record*>(data);
  return call_slot(r, &Record::solver, SOLVER_SIGNATURE,
                   [](JNIEnv* env, jclass owner, jmethodID id, jobject environment, jobject user_data) {
                     return static_cast<int>(env->CallStaticIntMethod(owner, id, environment, 0, user_data));
                   });
}

int error_trampoline(void*, void* data, int code, const char* text) {
  Record& r = *static_cast<Record*>(data);
  return call_slot(r, &Record::error, ERROR_SIGNATURE,
                   [&](JNIEnv* env, jclass owner, jmethodID id, jobject environment, jobject user_data) {
                     jstring message = string_of(env, text, std::strlen(text));
                     return static_cast<int>(
                         env->CallStaticIntMethod(owner, id, environment, static_cast<jint>(code), message, user_data));
                   });
}

// Throws the exception a callback left, if any.
void throw_pending(JNIEnv* env, Record& r) {
  jthrowable pending = nullptr;
  {
    std::lock_guard guard(r.slot_lock);
    std::swap(pending, r.pending);
  }
  if (pending == nullptr) return;
  env->Throw(pending);
  env->DeleteGlobalRef(pending);
}

// Registers a pointer once everything that can fail is done: the library
// takes the address only when the bridge can keep it.
jint keep_pointer(JNIEnv* env, Record& r, jintArray number, jobject object, void* native, Kind kind,
                  int registered(TVDenv*, void*, int64_t, int*), int64_t size) {
  r.objects.reserve(r.objects.size() + 1);
  r.natives.reserve(r.natives.size() + 1);
  r.kinds.reserve(r.kinds.size() + 1);
  int n = 0;
  const int status = registered(r.handle, native, size, &n);
  if (status != TVD_OK) return status;
  r.objects.push_back(object);
  r.natives.push_back(native);
  r.kinds.push_back(kind);
  const jint given = static_cast<jint>(r.objects.size());
  env->SetIntArrayRegion(number, 0, 1, &given);
  return OK;
}

int register_numbers(TVDenv* handle, void* native, int64_t size, int* n) {
  return TVDsetPointer(handle, static_cast<double*>(native), size, n);
}

int register_text(TVDenv* handle, void* native, int64_t size, int* n) {
  return TVDsetPointerText(handle, static_cast<char*>(native), size, n);
}

// Writes the native text back into its string buffer: 0, or 4 when the
// buffer's methods fail.
jint text_back(JNIEnv* env, jobject buffer, const char* text) {
  jstring s = string_of(env, text, std::strlen(text));
  if (s == nullptr) return ERR_ARGUMENT;
  env->CallVoidMethod(buffer, java.buffer_set_length, 0);
  if (failed(env)) return ERR_ARGUMENT;
  jobject same = env->CallObjectMethod(buffer, java.buffer_append, s);
  if (failed(env)) return ERR_ARGUMENT;
  env->DeleteLocalRef(same);
  env->DeleteLocalRef(s);
  return OK;
}

jint clear_pointers(JNIEnv* env, Record& r) {
  if (r.objects.empty()) return OK;
  // The library forgets the addresses first; then the memory goes back.
  const int status = PXclearPointersTvk(r.handle);
  if (status != TVD_OK) return status;
  jint copied = OK;
  for (std::size_t k = 0; k < r.objects.size(); ++k) {
    if (r.kinds[k] == Kind::Text) {
      char* text = static_cast<char*>(r.natives[k]);
      const jint st = text_back(env, r.objects[k], text);
      if (copied == OK) copied = st;
      std::free(text);
    } else {
      env->ReleaseDoubleArrayElements(static_cast<jdoubleArray>(r.objects[k]), static_cast<jdouble*>(r.natives[k]), 0);
    }
    env->DeleteGlobalRef(r.objects[k]);
  }
  r.objects.clear();
  r.natives.clear();
  r.kinds.clear();
  return copied;
}

jint set_callback(JNIEnv* env, jobject environment, jstring method, jobject user_data, Slot Record::*which,
                  int (*registered)(Record& r, bool on)) {
  Record* r = record_of(env, environment);
  if (r == nullptr) return ERR_ARGUMENT;
  std::string name;
  if (method != nullptr) {
    const char* chars = env->GetStringUTFChars(method, nullptr);
    if (chars == nullptr) {
      failed(env);
      return ERR_MEMORY;
    }
    name = chars;
    env->ReleaseStringUTFChars(method, chars);
  }
  {
    std::lock_guard guard(r->slot_lock);
    Slot& s = r->*which;
    clear_slot(env, s);
    if (method != nullptr) {
      s.environment = env->NewGlobalRef(environment);
      // Without user data there is no class to look the method up in.
      if (user_data != nullptr) {
        s.user_data = env->NewGlobalRef(user_data);
        s.method = name;
      }
    }
  }
  return registered(*r, method != nullptr);
}

int register_solver(Record& r, bool on) {
  return PXsetCallbackSolverTvk(r.handle, on ? solver_trampoline : nullptr, &r);
}

int register_error(Record& r, bool on) { return PXsetCallbackErrorTvk(r.handle, on ? error_trampoline : nullptr, &r); }

bool find_java(JNIEnv* env) {
  auto global_class = [&](const char* name) {
    jclass local = env->FindClass(name);
    if (local == nullptr) return static_cast<jclass>(nullptr);
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
  };
  java.long_class = global_class("java/lang/Long");
  java.string_class = global_class("java/lang/String");
  java.buffer_class = global_class("java/lang/StringBuffer");
  if (java.long_class == nullptr || java.string_class == nullptr || java.buffer_class == nullptr) return false;
  java.long_new = env->GetMethodID(java.long_class, "<init>", "(J)V");
  java.long_value = env->GetMethodID(java.long_class, "longValue", "()J");
  java.string_bytes = env->GetMethodID(java.string_class, "getBytes", "(Ljava/lang/String;)[B");
  java.string_new = env->GetMethodID(java.string_class, "<init>", "([BLjava/lang/String;)V");
  java.buffer_capacity = env->GetMethodID(java.buffer_class, "capacity", "()I");
  java.buffer_to_string = env->GetMethodID(java.buffer_class, "toString", "()Ljava/lang/String;");
  java.buffer_set_length = env->GetMethodID(java.buffer_class, "setLength", "(I)V");
  java.buffer_append = env->GetMethodID(java.buffer_class, "append", "(Ljava/lang/String;)Ljava/lang/StringBuffer;");
  jstring name = env->NewStringUTF("UTF-8");
  if (name == nullptr) return false;
  java.utf8 = static_cast<jstring>(env->NewGlobalRef(name));
  env->DeleteLocalRef(name);
  return !env->ExceptionCheck() && java.long_new && java.long_value && java.string_bytes && java.string_new &&
         java.buffer_capacity && java.buffer_to_string && java.buffer_set_length && java.buffer_append;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return JNI_ERR;
  java.vm = vm;
  return find_java(env) ? JNI_VERSION_1_8 : JNI_ERR;
}

JNIEXPORT jobject JNICALL Java_com_pelka_Tarvd14_PXcreateEnvTvk(JNIEnv* env, jclass) {
  jobject result = nullptr;
  guarded([&] {
    void* handle = PXcreateEnvTvk();
    if (handle == nullptr) return ERR_MEMORY;
    Record* r = new (std::nothrow) Record;
    if (r == nullptr) {
      PXdeleteEnvTvk(handle);
      return ERR_MEMORY;
    }
    r->handle = static_cast<TVDenv*>(handle);
    jobject object = env->NewObject(java.long_class, java.long_new,
                                    static_cast<jlong>(reinterpret_cast<std::intptr_t>(r)));
    if (object != nullptr) r->self = env->NewGlobalRef(object);
    if (r->self == nullptr) {
      failed(env);
      PXdeleteEnvTvk(handle);
      delete r;
      return ERR_MEMORY;
    }
    env->DeleteLocalRef(object);
    {
      std::lock_guard guard(records_lock);
      records.insert(r);
    }
    result = r->self;
    return OK;
  });
  return result;
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXdeleteEnvTvk(JNIEnv* env, jclass, jobject environment) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr) return ERR_ARGUMENT;
    if (const jint st = clear_pointers(env, *r); st != OK) return st;
    if (const int st = PXdeleteEnvTvk(r->handle); st != TVD_OK) return st;
    {
      std::lock_guard guard(records_lock);
      records.erase(r);
    }
    clear_slot(env, r->solver);
    clear_slot(env, r->error);
    if (r->pending != nullptr) env->DeleteGlobalRef(r->pending);
    env->DeleteGlobalRef(r->self);
    delete r;
    return OK;
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXopenLogFileTvk(JNIEnv* env, jclass, jobject environment, jstring file) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || file == nullptr) return ERR_ARGUMENT;
    std::string path;
    if (!utf8_of(env, file, path)) return ERR_MEMORY;
    return static_cast<jint>(PXopenLogFileTvk(r->handle, path.c_str()));
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXcloseLogFileTvk(JNIEnv* env, jclass, jobject environment) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr) return ERR_ARGUMENT;
    return static_cast<jint>(PXcloseLogFileTvk(r->handle));
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXexecuteScriptTvk(JNIEnv* env, jclass, jobject environment,
                                                                 jstring script) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || script == nullptr) return ERR_ARGUMENT;
    std::string text;
    if (!utf8_of(env, script, text)) return ERR_MEMORY;
    if (text.empty()) return ERR_ARGUMENT;
    const int status = PXexecuteScriptTvk(r->handle, text.c_str());
    throw_pending(env, *r);
    return static_cast<jint>(status);
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXsetPointerTvk(JNIEnv* env, jclass, jobject environment,
                                                              jdoubleArray values, jintArray number) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || values == nullptr || number == nullptr || env->GetArrayLength(number) < 1) return ERR_ARGUMENT;
    jobject kept = env->NewGlobalRef(values);
    if (kept == nullptr) return ERR_MEMORY;
    const jsize n = env->GetArrayLength(values);
    jdouble* elements = env->GetDoubleArrayElements(values, nullptr);
    if (elements == nullptr) {
      failed(env);
      env->DeleteGlobalRef(kept);
      return ERR_ARGUMENT;
    }
    jint status = ERR_MEMORY;
    try {
      status = keep_pointer(env, *r, number, kept, elements, Kind::Numbers, register_numbers, n);
    } catch (...) {
    }
    if (status != OK) {
      env->ReleaseDoubleArrayElements(values, elements, JNI_ABORT);
      env->DeleteGlobalRef(kept);
    }
    return status;
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXsetPointerStringTvk(JNIEnv* env, jclass, jobject environment,
                                                                    jobject text, jintArray number) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || text == nullptr || number == nullptr || env->GetArrayLength(number) < 1) return ERR_ARGUMENT;
    if (!env->IsInstanceOf(text, java.buffer_class)) return ERR_ARGUMENT;
    const jint capacity = env->CallIntMethod(text, java.buffer_capacity);
    if (failed(env)) return ERR_ARGUMENT;
    auto content = static_cast<jstring>(env->CallObjectMethod(text, java.buffer_to_string));
    if (failed(env) || content == nullptr) return ERR_ARGUMENT;
    std::string bytes;
    const bool read = utf8_of(env, content, bytes);
    env->DeleteLocalRef(content);
    if (!read) return ERR_MEMORY;
    // Room for the capacity (and for the text as it stands), and the NUL.
    const std::size_t room = std::max(static_cast<std::size_t>(std::max(capacity, 0)), bytes.size());
    char* native = static_cast<char*>(std::malloc(room + 1));
    if (native == nullptr) return ERR_MEMORY;
    std::memcpy(native, bytes.data(), bytes.size());
    native[bytes.size()] = '\0';
    jobject kept = env->NewGlobalRef(text);
    jint status = ERR_MEMORY;
    if (kept != nullptr) {
      try {
        status = keep_pointer(env, *r, number, kept, native, Kind::Text, register_text, static_cast<int64_t>(room));
      } catch (...) {
      }
    }
    if (status != OK) {
      if (kept != nullptr) env->DeleteGlobalRef(kept);
      std::free(native);
    }
    return status;
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXclearPointersTvk(JNIEnv* env, jclass, jobject environment) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr) return ERR_ARGUMENT;
    return clear_pointers(env, *r);
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXsetCallbackSolverTvk(JNIEnv* env, jclass, jobject environment,
                                                                     jstring method, jobject user_data) {
  return guarded([&] { return set_callback(env, environment, method, user_data, &Record::solver, register_solver); });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXsetCallbackErrorTvk(JNIEnv* env, jclass, jobject environment,
                                                                    jstring method, jobject user_data) {
  return guarded([&] { return set_callback(env, environment, method, user_data, &Record::error, register_error); });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXgetCallbackInfoIntTvk(JNIEnv* env, jclass, jobject environment,
                                                                      jint item, jintArray out) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || out == nullptr || item < INT_ITEMS_FIRST || item > INT_ITEMS_LAST || env->GetArrayLength(out) < 1)
      return ERR_ARGUMENT;
    int value = 0;
    PXgetCallbackInfoTvk(r->handle, item, &value);
    const jint v = value;
    env->SetIntArrayRegion(out, 0, 1, &v);
    return OK;
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXgetCallbackInfoDoubleTvk(JNIEnv* env, jclass, jobject environment,
                                                                         jint item, jdoubleArray out) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || out == nullptr || item < DOUBLE_ITEMS_FIRST || item > DOUBLE_ITEMS_LAST ||
        env->GetArrayLength(out) < 1)
      return ERR_ARGUMENT;
    double value = 0.0;
    PXgetCallbackInfoTvk(r->handle, item, &value);
    const jdouble v = value;
    env->SetDoubleArrayRegion(out, 0, 1, &v);
    return OK;
  });
}

JNIEXPORT jint JNICALL Java_com_pelka_Tarvd14_PXgetCallbackVarPrimalTvk(JNIEnv* env, jclass, jobject environment,
                                                                        jstring variable, jdoubleArray out) {
  return guarded([&] {
    Record* r = record_of(env, environment);
    if (r == nullptr || variable == nullptr || out == nullptr) return ERR_ARGUMENT;
    std::string name;
    if (!utf8_of(env, variable, name)) return ERR_MEMORY;
    const jsize room = env->GetArrayLength(out);
    std::vector<double> values(static_cast<std::size_t>(std::max<jsize>(room, 1)));
    int count = 0;
    const int status = TVDgetCallbackVarPrimal(r->handle, name.c_str(), values.data(), room, &count);
    if (status == TVD_ERR_TOO_SHORT) return ERR_ARGUMENT;
    if (status == TVD_OK && count > 0) env->SetDoubleArrayRegion(out, 0, count, values.data());
    return static_cast<jint>(status);
  });
}

}  // extern "C"
