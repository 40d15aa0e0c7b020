/*
 * Wraps dlopen, dlsym and dlclose twice: as free functions over a handle the caller keeps, and as
 * a loader object that owns one handle. The object's methods go through the free functions, so a
 * null handle means "not loaded" in both. Loading does nothing when a handle is already held, and
 * unloading resets it to null, so either can be repeated.
 */
#include "qv8/platform/sys/ModuleLoader.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

namespace qv8 {

bool LoadModule(ModuleHandle& module, const std::string& fileName) {
    // RTLD_NOW makes a library with an unresolvable function fail here rather than at its first
    // call.
    return LoadModuleEx(module, fileName, RTLD_NOW | RTLD_LOCAL);
}

bool LoadModuleEx(ModuleHandle& module, const std::string& fileName, int flags) {
    if (module == nullptr) module = dlopen(fileName.c_str(), flags);
    return module != nullptr;
}

void UnloadModule(ModuleHandle& module) {
    if (module != nullptr) dlclose(module);
    module = nullptr;
}

void* GetModuleSymbol(ModuleHandle module, const char* symbolName) {
    if (module == nullptr) return nullptr;
    return dlsym(module, symbolName);
}

void* GetModuleSymbolEx(ModuleHandle module, const char* symbolName, bool& accu) {
    void* address = GetModuleSymbol(module, symbolName);
    accu = accu && address != nullptr;
    return address;
}

// The caller must know the symbol's real size: dlsym gives only an address, so size cannot be
// checked against it.
bool ReadModuleData(ModuleHandle module, const char* symbolName, void* buffer, std::size_t size) {
    const void* address = GetModuleSymbol(module, symbolName);
    if (address == nullptr) return false;
    std::memcpy(buffer, address, size);
    return true;
}

bool WriteModuleData(ModuleHandle module, const char* symbolName, const void* buffer, std::size_t size) {
    void* address = GetModuleSymbol(module, symbolName);
    if (address == nullptr) return false;
    std::memcpy(address, buffer, size);
    return true;
}

TModuleLoadMethods::TModuleLoadMethods(std::initializer_list<TModuleLoadMethod> methods) {
    // Each enumerator's value is its bit position: ltDontResolveDllReferences (0) and
    // ltLoadAsDataFile (1) together give 1 | 2 = 3.
    for (TModuleLoadMethod method : methods) FBits |= 1u << static_cast<unsigned>(method);
}

bool TModuleLoadMethods::Contains(TModuleLoadMethod method) const {
    return (FBits & (1u << static_cast<unsigned>(method))) != 0;
}

// An empty set gives RTLD_NOW | RTLD_GLOBAL, a wider scope than LoadModule's RTLD_LOCAL.
// ltAlteredSearchPath changes neither flag.
int TModuleLoadMethods::DlopenFlags() const {
    const int binding = Contains(TModuleLoadMethod::ltDontResolveDllReferences) ? RTLD_LAZY : RTLD_NOW;
    const int scope = Contains(TModuleLoadMethod::ltLoadAsDataFile) ? RTLD_LOCAL : RTLD_GLOBAL;
    return binding | scope;
}

TModuleLoader::TModuleLoader(std::string dllName, TModuleLoadMethods loadMethods)
    : FDLLName(std::move(dllName)) {
    // A virtual call from the constructor reaches this class's Load, as intended:
    // a derived loader is not constructed yet.
    TModuleLoader::Load(loadMethods);
}

TModuleLoader::~TModuleLoader() { TModuleLoader::Unload(); }

void TModuleLoader::Load(TModuleLoadMethods loadMethods) {
    if (FHandle == nullptr) {
        // Cleared so that a value left by an earlier call is not reported as this failure; if
        // dlopen sets none, ENOENT stands in.
        errno = 0;
        LoadModuleEx(FHandle, FDLLName, loadMethods.DlopenFlags());
    }
    if (FHandle == nullptr) Error(static_cast<std::uint32_t>(errno != 0 ? errno : ENOENT));
}

void TModuleLoader::Unload() { UnloadModule(FHandle); }

bool TModuleLoader::GetProcedure(const char* name, void*& proc) {
    if (!Loaded()) return false;
    // A pointer that is already set counts as found and is not looked up again, so callers wanting
    // a fresh look-up pass null, as GetExportedSymbol does.
    if (proc != nullptr) return true;
    proc = GetModuleSymbol(FHandle, name);
    if (proc == nullptr) Error(kElementNotFound);
    return proc != nullptr;
}

bool TModuleLoader::GetExportedSymbol(const char* name, void* buffer, std::size_t size) {
    void* address = nullptr;
    if (!GetProcedure(name, address)) return false;
    std::memcpy(buffer, address, size);
    return true;
}

bool TModuleLoader::SetExportedSymbol(const char* name, const void* buffer, std::size_t size) {
    void* address = nullptr;
    if (!GetProcedure(name, address)) return false;
    std::memcpy(address, buffer, size);
    return true;
}

bool TModuleLoader::IsAvaliable(const std::string& dllName, const std::string& procName) {
    // Starting from null takes a reference of its own, so the unload below leaves a copy that is
    // loaded elsewhere in place.
    ModuleHandle module = nullptr;
    bool available = LoadModule(module, dllName);
    if (available && !procName.empty()) available = GetModuleSymbol(module, procName.c_str()) != nullptr;
    UnloadModule(module);
    return available;
}

void TModuleLoader::Error(std::uint32_t) {}

}  // namespace qv8
